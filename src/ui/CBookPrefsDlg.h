#pragma once

#include <QDialog>
#include <QtGlobal>

class CVelmoro_KELDoc;
class CVoicePrefsGroup;

// "Preferences for current book": one voice configuration and output format
// for every chapter of the current book. "OK" also makes the voice the default
// for new books (the default output format stays), saves the configuration
// and the library and re-announces the selection. It starts from the
// configured defaults, not from the book's chapters.
class CBookPrefsDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CBookPrefsDlg)

public:
    CBookPrefsDlg(CVelmoro_KELDoc& document, QWidget* parent = nullptr);
    ~CBookPrefsDlg() override = default;

    void onOk();

private:
    CVelmoro_KELDoc& m_document;
    CVoicePrefsGroup* m_voice = nullptr;
};
