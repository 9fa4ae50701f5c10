/*
 * Turns a loaded page into a chapter. writePageText stores the body's text with CR LF line ends
 * through saveFileAtomically. importPageIntoLibrary fills either the chapter on show or a fresh
 * one with the page's title, address, text file, audio path and the current voice settings.
 */
#include "webimport/PageImport.h"

#include "base/AtomicSave.h"
#include "base/ProgramFiles.h"
#include "base/Prompt.h"
#include "library/Chapter.h"
#include "library/Document.h"

using namespace Qt::StringLiterals;

bool writePageText(const QString& path, const QString& text)
{
    // Three passes in this order: CR LF becomes LF first, so that the lone-CR pass cannot turn it
    // into two breaks; then every LF becomes CR LF. For example, "a\r\nb\rc" becomes "a\nb\nc" and
    // then "a\r\nb\r\nc".
    QString lines = text;
    lines.replace(u"\r\n"_s, u"\n"_s);
    lines.replace(u'\r', u'\n');
    lines.replace(u"\n"_s, u"\r\n"_s);
    return saveFileAtomically(path, lines.toUtf8());
}

bool importPageIntoLibrary(Document& doc, const PageSnapshot& page, QString& fileName, bool& importAllMode)
{
    // The name is filled in before the web-page check, so it stays set even when false is returned
    // just below.
    if (fileName.isEmpty())
        fileName = doc.chapterTextFilePath(doc.newChapterTitle());

    if (!page.document || !page.document->isHtml)
        return false;
    // A page without a body writes no file, yet it still becomes a chapter whose text file is
    // `fileName`.
    if (page.document->bodyOuterText && !writePageText(fileName, *page.document->bodyOuterText)) {
        doc.prompt().message(QLatin1String(kImportFileError), {}, PromptIcon::Warning);
        return false;
    }

    // The chapter on show is rewritten in place; every other import makes a new one.
    Chapter* current = importAllMode ? nullptr : doc.currentChapter();
    Chapter fresh;
    int position = doc.currentChapterIndex();
    // With no chapter to rewrite, the new chapter goes after the last one. With 4 chapters,
    // position 4 is the index its audio path is built for.
    if (!current) {
        importAllMode = true;
        position = doc.chapterCount();
    }
    Chapter& record = current ? *current : fresh;

    record.ch_title = page.title;
    record.ch_input_txt = fileName;
    record.ch_input_url = page.address;
    record.setVoiceSettings(doc.conf().voiceSettings());
    record.ch_output_file = doc.chapterAudioFilePath(position, record.outputFormat());

    if (importAllMode) {
        // importAllMode has already been switched on and stays on, although nothing is appended.
        if (!doc.currentBook())
            return false; // no book to append to
        doc.appendChapter(record);
        // Emptied so that the next page of an import-all run gets a name for a new chapter file.
        fileName.clear();
    }
    return true;
}
