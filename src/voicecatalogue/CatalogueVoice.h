#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <vector>

// One file of a voice in the catalogue: where it is, under which name it is
// saved, and what it must be.
struct CatalogueFile
{
    QString path; // as the catalogue gives it, relative to the catalogue's folder
    QUrl url; // resolved against the catalogue's address
    QString fileName; // the path's last part: the name in the voice's folder
    qint64 size = 0;
    QByteArray md5; // lower-case hex, 32 digits
};

// One voice of the catalogue, as its entry describes it.
struct CatalogueVoice
{
    QString key; // e.g. "en_US-lessac-medium": also the installed voice's folder name
    QString name; // the speaker's name, e.g. "lessac"
    QString languageCode; // e.g. "en_US"
    QString languageFamily; // e.g. "en"
    QString languageRegion; // e.g. "US"
    QString languageNative; // e.g. "English"
    QString languageEnglish;
    QString countryEnglish; // e.g. "United States"
    QString quality; // "x_low", "low", "medium" or "high"
    int speakers = 1;
    QStringList aliases;
    std::vector<CatalogueFile> files;

    qint64 totalBytes() const
    {
        qint64 total = 0;
        for (const CatalogueFile& file : files)
            total += file.size;
        return total;
    }
};
