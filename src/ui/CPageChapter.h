#pragma once

#include "library/IChapterPageLink.h"

#include <QWidget>
#include <QtGlobal>

class CRightSheet;
class CVelmoro_KELDoc;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The "Chapter" page of the right-hand sheet: the current chapter's title,
// its text and audio files and its text. The sheet builds a fresh page every
// time it shows a chapter and throws it away when the selection moves.
//
// This first version shows the chapter without changing it; editing, speech,
// audio creation and the batch jobs come with the page's full set of controls.
class CPageChapter final : public QWidget, public IChapterPageLink
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CPageChapter)

public:
    explicit CPageChapter(CVelmoro_KELDoc& document, QWidget* parent = nullptr);
    ~CPageChapter() override;

    // The sheet that holds the page (nullptr while it is not in one).
    void SetSheet(CRightSheet* sheet) { m_sheet = sheet; }
    CRightSheet* Sheet() const { return m_sheet; }

    // In batch mode the page never writes back to the chapter record.
    void SetBatchMode(bool batch) { m_batchMode = batch; }
    bool IsBatchMode() const { return m_batchMode; }

    // Becomes the document's active Chapter page and fills the controls from
    // the current chapter (nothing when there is none).
    void LoadFromChapter();
    // True once LoadFromChapter() found a chapter to show.
    bool IsLoaded() const { return m_loaded; }

    // Writes the page back into the current chapter (nothing while it only shows it).
    void StoreToChapter() override;
    void PostPlay() override;

    // One chapter's step of "Batch Create Audio" / "Read All Chapters"; false
    // when no job ran.
    bool RunCreateAudioJob(int jobIndex, int jobCount);
    bool RunReadAloudJob(int jobIndex, int jobCount);

    // The page is leaving the sheet: from now on it writes nothing back.
    void Retire();

    QLineEdit* TitleEdit() const { return m_title; }
    QPlainTextEdit* Editor() const { return m_editor; }

private:
    void OnPlay();

    CVelmoro_KELDoc& m_document;
    CRightSheet* m_sheet = nullptr;
    bool m_batchMode = false;
    bool m_loaded = false;
    bool m_retired = false;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_inputFile = nullptr;
    QLineEdit* m_url = nullptr;
    QComboBox* m_format = nullptr;
    QLineEdit* m_audioFile = nullptr;
    QPlainTextEdit* m_editor = nullptr;
};
