#pragma once

#include <QString>

// Web addresses of the import dialog, kept in the per-user profile, section "WEB".
// Each is read afresh on every call, so a changed profile takes effect at once.

inline constexpr char kImportStartPageKey[] = "WEB/START_PAGE";
inline constexpr char kSearchPageKey[] = "WEB/SEARCH_PAGE";

// Page the import dialog opens on when there is no chapter address ("Batch Import
// From Web", "Import From Web" with an empty address). Default: the start page
// shipped with the program, which links to sites with public-domain books.
QString defaultImportStartPage();

// Home page of the web search that the dialog's Search button goes to. The
// default works without page scripts, which the import browser never runs.
QString searchPageAddress();

// The shipped start page as a file address.
QString shippedStartPageAddress();
