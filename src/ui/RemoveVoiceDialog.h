#pragma once

#include "speech/NeuralVoice.h"

#include <QDialog>

#include <vector>

class QListWidget;

// Lets the user pick one of the installed neural voices to remove.
class RemoveVoiceDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RemoveVoiceDialog)

public:
    RemoveVoiceDialog(const std::vector<NeuralVoice>& voices, QWidget* parent = nullptr);
    ~RemoveVoiceDialog() override;

    // Index into the voices given, or -1.
    int chosenIndex() const;
    QListWidget* voiceList() const { return m_list; }

private:
    QListWidget* m_list = nullptr;
};
