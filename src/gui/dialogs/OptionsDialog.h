#pragma once

#include <QDialog>
#include <QtGlobal>

class Document;
class VoicePreferencesGroup;
class QCheckBox;
class QLineEdit;

// "Options": the defaults that new books and chapters take from the
// configuration (author, folder, output format and voice), and the subtitle
// files each audio creation writes (a setting of the profile). "OK" stores them
// through the document and saves the configuration; there is no Cancel button,
// the close box leaves everything as it was.
class OptionsDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OptionsDialog)

public:
    OptionsDialog(Document& document, QWidget* parent = nullptr);
    ~OptionsDialog() override = default;

    void onOk();
    void onBrowse();

    QCheckBox* srtCheck() const { return m_srt; }
    QCheckBox* vttCheck() const { return m_vtt; }
    QCheckBox* lrcCheck() const { return m_lrc; }

private:
    Document& m_document;
    QLineEdit* m_authorEdit = nullptr;
    QLineEdit* m_folderEdit = nullptr;
    VoicePreferencesGroup* m_voice = nullptr;
    QCheckBox* m_srt = nullptr;
    QCheckBox* m_vtt = nullptr;
    QCheckBox* m_lrc = nullptr;
};
