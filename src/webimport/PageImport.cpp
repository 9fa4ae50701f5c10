#include "webimport/PageImport.h"

#include "app/AtomicSave.h"
#include "app/IPrompt.h"
#include "app/ProgramFiles.h"
#include "library/CChapter.h"
#include "library/CVelmoro_KELDoc.h"

using namespace Qt::StringLiterals;

bool WritePageText(const QString& path, const QString& text)
{
    QString lines = text;
    lines.replace(u"\r\n"_s, u"\n"_s);
    lines.replace(u'\r', u'\n');
    lines.replace(u"\n"_s, u"\r\n"_s);
    return SaveFileAtomically(path, lines.toUtf8());
}

bool ImportPageIntoLibrary(CVelmoro_KELDoc& doc, const CPageSnapshot& page, QString& fileName, bool& importAllMode)
{
    if (fileName.isEmpty())
        fileName = doc.ChapterTextFilePath(doc.NewChapterTitle());

    if (!page.document || !page.document->isHtml)
        return false;
    if (page.document->bodyOuterText && !WritePageText(fileName, *page.document->bodyOuterText)) {
        doc.Prompt().Message(QLatin1String(kImportFileError), {}, PromptIcon::Warning);
        return false;
    }

    // The chapter on show is rewritten in place; every other import makes a new one.
    CChapter* current = importAllMode ? nullptr : doc.CurrentChapter();
    CChapter fresh;
    int position = doc.CurrentChapterIndex();
    if (!current) {
        importAllMode = true;
        position = doc.ChapterCount();
    }
    CChapter& record = current ? *current : fresh;

    record.ch_title = page.title;
    record.ch_input_txt = fileName;
    record.ch_input_url = page.address;
    doc.GetDefaultVoice(record.ch_voice_name, record.ch_voice_quality, record.ch_voice_speed, record.ch_voice_vol);
    QString folder;
    doc.GetDefaultFolderAndFormat(folder, record.ch_output_format);
    record.ch_output_file = doc.ChapterAudioFilePath(position, record.ch_output_format);

    if (importAllMode) {
        if (!doc.CurrentBook())
            return false; // no book to append to
        doc.AppendChapter(record);
        fileName.clear();
    }
    return true;
}
