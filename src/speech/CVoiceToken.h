#pragma once

#include <QString>

// One installed voice of the speech service. The service owns its tokens for
// its whole life; tokens compare by identity.
struct CVoiceToken
{
    QString id; // the synthesiser's voice file, e.g. "gmw/en-US"
    QString name; // readable name, e.g. "English (America)"
    QString language; // language code, e.g. "en-us"
};
