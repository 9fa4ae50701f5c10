/*
 * Builds a group box holding the shared voice controls in their stacked arrangement, with the
 * output format list placed in front of the voice list. Values flow in through initialise, which
 * binds the engine before showing them, and flow out through settings(), which takes the voice
 * part from the controls and adds the format from the format list.
 */
#include "gui/voice/VoicePreferencesGroup.h"

#include "gui/voice/VoiceEngineFor.h"
#include "gui/voice/VoiceSettingsWidget.h"
#include "library/Document.h"
#include "library/OutputFormat.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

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
    initialise(document, document.conf().voiceSettings());
}

void VoicePreferencesGroup::initialise(Document& document, const VoiceSettings& defaults)
{
    // The engine is bound first because binding fills the voice list, and showSettings can only
    // match the configured voice name against names already in the list.
    m_voice->setEngine(&voiceEngineFor(document, m_window));
    m_voice->showSettings(defaults);
    // The format's enum value is used directly as the row, so the list's order follows
    // outputFormatTexts().
    m_format->setCurrentIndex(int(defaults.format));
}

VoiceSettings VoicePreferencesGroup::settings() const
{
    VoiceSettings settings = m_voice->settings();
    // An empty format list gives index -1, which is raised to 0, the first format.
    settings.format = OutputFormat(std::max(m_format->currentIndex(), 0));
    return settings;
}
