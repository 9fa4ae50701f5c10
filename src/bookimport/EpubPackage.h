#pragma once

#include "bookimport/ZipArchive.h"

#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// One entry of the book's own table of contents.
struct NavEntry
{
    QString label;
    QString path; // entry name in the archive
    QString fragment; // the id inside the document, empty for its start
    int depth = 1; // 1 for the top level
};

// One document of the reading order.
struct SpineItem
{
    QString path;
    QString mediaType;
    bool linear = true;
    bool isNavigation = false; // the EPUB 3 navigation document itself
};

// What the container, the package document and the navigation say about a
// book: metadata, reading order, table of contents and marked matter.
class EpubPackage final
{
    Q_DECLARE_TR_FUNCTIONS(EpubPackage)

public:
    // Reads everything but the content documents; false with `error` set when
    // the book cannot be read (no container, broken package, DRM ...).
    bool read(ZipArchive& archive, QString& error);

    int version() const { return m_version; }
    QString title() const { return m_title; }
    QString author() const { return m_author; }
    QString language() const { return m_language; }
    QString coverPath() const { return m_coverPath; }
    QString coverMediaType() const { return m_coverMediaType; }
    const std::vector<SpineItem>& spine() const { return m_spine; }
    const std::vector<NavEntry>& navigation() const { return m_navigation; }
    // The types the landmarks (EPUB 3) or the guide (EPUB 2) give a document.
    QStringList landmarkTypes(const QString& path) const { return m_landmarks.value(path); }

private:
    bool readContainer(ZipArchive& archive, QString& error);
    bool readPackage(ZipArchive& archive, QString& error);
    bool checkEncryption(ZipArchive& archive, QString& error);
    void readNavDocument(ZipArchive& archive, const QString& path);
    void readNcx(ZipArchive& archive, const QString& path);

    struct Item
    {
        QString path;
        QString mediaType;
        QStringList properties;
    };

    QString m_packagePath;
    int m_version = 2;
    QString m_title;
    QString m_author;
    QString m_language;
    QString m_coverPath;
    QString m_coverMediaType;
    QHash<QString, Item> m_manifest; // by id
    std::vector<SpineItem> m_spine;
    std::vector<NavEntry> m_navigation;
    QHash<QString, QStringList> m_landmarks;
};
