#include "gui/voice/VoicePreferencesGroup.h"

#include "gui/voice/VoiceEngineFor.h"
#include "gui/voice/VoiceSettingsWidget.h"
#include "library/Document.h"
#include "library/OutputFormat.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

VoicePreferencesGroup::VoicePreferencesGroup(const QString& title, QWidget* window)
    : QGroupBox(title)
    , m_window(window)
{
    m_format = new QComboBox;
    m_format->setObjectName(u"outputFormatCombo"_s);
    m_format->setAccessibleName(tr("Output File Format"));
    m_format->setEditable(false);
    m_format->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_format->addItems(outputFormatTexts());
    m_format->setMinimumContentsLength(6);
    auto* formatLabel = new QLabel(tr("Output File Format"));
    formatLabel->setObjectName(u"outputFormatLabel"_s);
    formatLabel->setBuddy(m_format);

    m_voice = new VoiceSettingsWidget(VoiceSettingsWidget::Arrangement::Stacked);
    m_voice->addLeadingList(formatLabel, m_format);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_voice);
}

void VoicePreferencesGroup::initialiseFromConfiguration(Document& document)
{
    QString folder;
    Defaults defaults;
    document.defaultFolderAndFormat(folder, defaults.format);
    document.defaultVoice(defaults.voice, defaults.quality, defaults.speed, defaults.volume);
    initialise(document, defaults);
}

void VoicePreferencesGroup::initialise(Document& document, const Defaults& defaults)
{
    m_voice->setEngine(&voiceEngineFor(document, m_window));
    m_voice->setSpeedAndVolume(defaults.speed, defaults.volume);

    const int format = m_format->findText(defaults.format, Qt::MatchStartsWith);
    m_format->setCurrentIndex(format >= 0 ? format : 0);

    VoiceSettingsWidget::selectByPrefix(m_voice->voiceList(), defaults.voice);
    VoiceSettingsWidget::selectByPrefix(m_voice->qualityList(), defaults.quality);
}

QString VoicePreferencesGroup::formatText() const
{
    return m_format->currentText();
}

QString VoicePreferencesGroup::voiceText() const
{
    return m_voice->voiceList()->currentText();
}

QString VoicePreferencesGroup::qualityText() const
{
    return m_voice->qualityList()->currentText();
}

QString VoicePreferencesGroup::speedText() const
{
    return m_voice->speedText();
}

QString VoicePreferencesGroup::volumeText() const
{
    return m_voice->volumeText();
}
