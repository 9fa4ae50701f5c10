#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

// Lets the user pick one of the installed neural voices to remove.
class RemoveVoiceDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RemoveVoiceDialog)

public:
    // One line per voice: its name, and a tip (its folder).
    RemoveVoiceDialog(const QStringList& names, const QStringList& tips, QWidget* parent = nullptr);
    ~RemoveVoiceDialog() override;

    // Index into the names given, or -1.
    int chosenIndex() const;
    QListWidget* voiceList() const { return m_list; }

private:
    QListWidget* m_list = nullptr;
};
