#pragma once

#include <QDialog>
#include <QtGlobal>

class Document;
class VoicePreferencesGroup;

// "Preferences for current book": one voice configuration and output format
// for every chapter of the current book. "OK" also makes the voice the default
// for new books (the default output format stays), saves the configuration
// and the library and re-announces the selection. It starts from the
// configured defaults, not from the book's chapters.
class BookPreferencesDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookPreferencesDialog)

public:
    BookPreferencesDialog(Document& document, QWidget* parent = nullptr);
    ~BookPreferencesDialog() override = default;

    void onOk();

private:
    Document& m_document;
    VoicePreferencesGroup* m_voice = nullptr;
};
