#pragma once

#include "bookimport/HtmlTextExtractor.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

// Turns the elements of a parsed page into the lines of an ExtractedText, as
// HtmlTextExtractor describes: a whole element at a time, or an element whose
// end is still being parsed, entered before its content and left after it.
class TextWalker final
{
    Q_DISABLE_COPY_MOVE(TextWalker)

public:
    // Deeper nesting than this is not real text; it is not walked (the stack stays small).
    static constexpr int kMaxDepth = 400;

    // What entering an element changed, put back when it is left.
    struct Entered
    {
        xmlNodePtr node = nullptr;
        bool block = false;
        bool caption = false;
        bool heading = false;
        bool pre = false;
        bool link = false; // the outermost link: its text is collected
        bool note = false; // a note's body: its lines go to the notes
        int outerNote = -1;
        LibraryPart outerPart = LibraryPart::None;
        std::size_t linesBefore = 0;
        qsizetype linkStart = 0;
    };

    explicit TextWalker(ExtractedText& out);

    // The children of an element at `depth`.
    void walk(xmlNodePtr node, int depth);
    // One child of an element at `depth`: text, or an element walked whole.
    void child(xmlNodePtr node, int depth);
    // An element, before its content; nothing when the element is left out
    // or has no content of its own (a picture, a line break).
    std::optional<Entered> enter(xmlNodePtr node);
    void leave(const Entered& entered);
    // Ends the last line.
    void finish();

    // Whether an element may be entered before its end has been parsed: how
    // it is read does not depend on what it holds (a link, a note marker, a
    // picture's box do).
    static bool canEnterEarly(xmlNodePtr node);

private:
    void element(xmlNodePtr node, int depth);
    void picture(xmlNodePtr node);
    void addPictureHeading();
    void recordAnchor(xmlNodePtr node, const QString& name);
    static QString idOf(xmlNodePtr node, const QString& name);
    static bool isBlockName(const QString& name);
    bool isNoteTarget(xmlNodePtr node, const QString& name) const;
    void noteReference(xmlNodePtr node, const QString& name);
    void startNote();
    void addText(QString text);
    void append(const QString& text);
    void startWord(bool dropCapAlone);
    void flush();

    ExtractedText& m_out;
    QString m_line;
    bool m_pendingBlank = false;
    int m_images = 0;
    int m_lineImages = 0;
    int m_headingLevel = 0;
    int m_headingCount = 0;
    int m_headingImages = 0; // pictures before the current heading began
    QString m_headingAlt; // the first picture's alt text in the current heading
    QString m_dropCap; // a drop capital's letter waiting for its word
    int m_captionDepth = 0;
    int m_preDepth = 0;
    int m_linkDepth = 0;
    LibraryPart m_part = LibraryPart::None;
    bool m_bodyTextSeen = false;
    std::vector<xmlNodePtr> m_blocks; // the block elements the walk is in
    int m_note = -1; // the note whose lines are being read, or -1
    xmlNodePtr m_noteEndsWith = nullptr; // the element whose end ends a note begun at an anchor in it
    int m_noteBefore = -1;
    QSet<QString> m_noteTargets; // the ids note references met so far lead to
};
