#pragma once

// The embedded web browser adapter; built by the web import work.
class CWebBrowser2 final
{
};
