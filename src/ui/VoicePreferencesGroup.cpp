/*
 * Builds a group box with three drop-down lists (output format, voice, audio quality) and two
 * sliders (speed, volume) with read-only value boxes, and binds them to the document's voice
 * engine. initialise holds the speed and volume texts, hands controls() to voiceEngineFor so the
 * engine fills the lists and sets up the sliders, then places the sliders with signals blocked and
 * selects the format, voice and quality by prefix. After that, a user's slider move goes to the
 * engine's onHScroll, and the moved value is read back from the engine into the held text shown in
 * its box. The format index is held on its own: takeValues stores it and showValues restores it.
 */
#include "ui/VoicePreferencesGroup.h"

#include "library/Document.h"
#include "library/OutputFormat.h"
#include "ui/VoiceEngine.h"
#include "ui/VoiceEngineFor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLabel* label(const QString& text, const QString& name, QWidget* buddy)
{
    // Made without a parent; adding it to the group's layout later parents it.
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

QComboBox* dropDownList(const QString& name, const QString& accessibleName)
{
    auto* list = new QComboBox;
    list->setObjectName(name);
    list->setAccessibleName(accessibleName);
    list->setEditable(false);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Twelve characters is the base width; the format list lowers it to six.
    list->setMinimumContentsLength(12);
    return list;
}

// A read-only number without a border, on the dialog's own background.
QLineEdit* valueBox(const QString& name, const QString& accessibleName)
{
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setAccessibleName(accessibleName);
    box->setReadOnly(true);
    box->setFrame(false);
    // With no focus the box stays out of the tab order.
    box->setFocusPolicy(Qt::NoFocus);
    box->setMaximumWidth(72);
    // The transparent background lets the box show the dialog's own colour.
    box->setStyleSheet(u"QLineEdit { background: transparent; border: none; }"_s);
    return box;
}

QSlider* slider(const QString& name, const QString& accessibleName)
{
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(name);
    slider->setAccessibleName(accessibleName);
    slider->setTickPosition(QSlider::TicksBothSides);
    slider->setMinimumWidth(180);
    return slider;
}

// A slider under its label and value.
QVBoxLayout* sliderColumn(QLabel* label, QLineEdit* value, QSlider* slider)
{
    // The label and value sit on one line, pushed left by the stretch.
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(label);
    line->addWidget(value);
    line->addStretch();
    auto* column = new QVBoxLayout;
    column->addLayout(line);
    column->addWidget(slider);
    return column;
}

// Integer value of a decimal text; text that is not a number counts as 0.
int numberOf(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Example: " 5 " gives 5, while "fast" or an empty text gives 0.
    return ok ? value : 0;
}

} // namespace

VoicePreferencesGroup::VoicePreferencesGroup(const QString& title, QWidget* window)
    : QGroupBox(title)
    , m_window(window)
{
    m_format = dropDownList(u"outputFormatCombo"_s, u"Output File Format"_s);
    // Only the format list is filled here; the voice and quality lists stay empty for the engine
    // to fill.
    m_format->addItems(outputFormatTexts());
    m_format->setMinimumContentsLength(6);
    m_voice = dropDownList(u"voiceCombo"_s, u"Voice"_s);
    m_quality = dropDownList(u"qualityCombo"_s, u"Audio Quality"_s);
    m_speedValue = valueBox(u"speedValueEdit"_s, u"Speed value"_s);
    m_volumeValue = valueBox(u"volumeValueEdit"_s, u"Volume value"_s);
    m_speedSlider = slider(u"speedSlider"_s, u"Speed"_s);
    m_volumeSlider = slider(u"volumeSlider"_s, u"Volume"_s);

    auto* lists = new QGridLayout;
    lists->setHorizontalSpacing(16);
    lists->addWidget(label(u"Output File Format"_s, u"outputFormatLabel"_s, m_format), 0, 0);
    lists->addWidget(label(u"Voice"_s, u"voiceLabel"_s, m_voice), 0, 1);
    lists->addWidget(label(u"Audio Quality"_s, u"qualityLabel"_s, m_quality), 0, 2);
    lists->addWidget(m_format, 1, 0);
    lists->addWidget(m_voice, 1, 1);
    lists->addWidget(m_quality, 1, 2);
    // Column 0 keeps its natural width, and the voice and quality lists share the spare width
    // equally.
    lists->setColumnStretch(1, 1);
    lists->setColumnStretch(2, 1);

    auto* sliders = new QHBoxLayout;
    sliders->setSpacing(24);
    // Equal stretch factors give the speed and volume columns the same width.
    sliders->addLayout(sliderColumn(label(u"Speed"_s, u"speedLabel"_s, m_speedSlider), m_speedValue, m_speedSlider), 1);
    sliders->addLayout(
        sliderColumn(label(u"Volume"_s, u"volumeLabel"_s, m_volumeSlider), m_volumeValue, m_volumeSlider), 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addSpacing(8);
    layout->addLayout(sliders);

    // A user's move of either slider is the scroll message the engine answers;
    // the dialog's own placing of the sliders happens with signals blocked.
    connect(m_speedSlider, &QSlider::valueChanged, this, [this] { onSliderMoved(m_speedSlider); });
    connect(m_volumeSlider, &QSlider::valueChanged, this, [this] { onSliderMoved(m_volumeSlider); });
}

VoiceControls VoicePreferencesGroup::controls() const
{
    VoiceControls controls;
    // The window, not the group, is the engine's owner of messages and receiver of speech events.
    controls.window = m_window;
    controls.voiceList = m_voice;
    controls.qualityList = m_quality;
    controls.speedSlider = m_speedSlider;
    controls.volumeSlider = m_volumeSlider;
    // The value boxes show the dialog's held values, which the dialog copies
    // from the engine itself after a slider moved.
    return controls;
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
    m_speed = defaults.speed;
    m_volume = defaults.volume;
    // Resetting the index shows the first format until the configured one is found below.
    m_formatIndex = 0;
    showValues();

    // The engine is bound before the slider values are placed, since initVoiceControls sets up the
    // lists and sliders that the steps below select from.
    m_engine = &voiceEngineFor(document, controls());

    {
        const QSignalBlocker speedBlocker(m_speedSlider);
        const QSignalBlocker volumeBlocker(m_volumeSlider);
        // Example: a held speed of "-3" places the slider at -3; a text that is not a number
        // places it at 0.
        m_speedSlider->setValue(numberOf(defaults.speed));
        m_volumeSlider->setValue(numberOf(defaults.volume));
    }

    // Example: a configured format "ab" selects the first entry whose text starts with "ab"; with
    // no match the first entry stays.
    const int format = m_format->findText(defaults.format, Qt::MatchStartsWith);
    m_formatIndex = format >= 0 ? format : 0;
    m_format->setCurrentIndex(m_formatIndex);

    selectByPrefix(m_voice, defaults.voice);
    selectByPrefix(m_quality, defaults.quality);
}

void VoicePreferencesGroup::selectByPrefix(QComboBox* list, const QString& text)
{
    // An empty setting names no item: the engine's own choice stays.
    if (text.isEmpty())
        return;
    // The first item whose text starts with the setting is chosen; with no match the selection is
    // left as it was.
    const int index = list->findText(text, Qt::MatchStartsWith);
    if (index >= 0) {
        // Blocked so the selection made here sends no currentIndexChanged to its listeners.
        const QSignalBlocker blocker(list);
        list->setCurrentIndex(index);
    }
}

void VoicePreferencesGroup::onSliderMoved(QAbstractSlider* slider)
{
    // Before initialise there is no engine, and slider moves are ignored.
    if (!m_engine)
        return;
    // The engine reads the group's controls to apply the moved slider to the shared voice.
    m_engine->onHScroll(controls(), slider);
    // Only the moved slider's value is taken: the other one keeps what the
    // dialog shows, which may differ from the voice's current setting.
    if (slider == m_speedSlider)
        m_speed = m_engine->speedText();
    else
        m_volume = m_engine->volumeText();
    // Both boxes are rewritten from the held texts, so the other one shows its held value again.
    m_speedValue->setText(m_speed);
    m_volumeValue->setText(m_volume);
}

QString VoicePreferencesGroup::formatText() const
{
    // These read the lists' current texts, not the held format index.
    return m_format->currentText();
}

QString VoicePreferencesGroup::voiceText() const
{
    return m_voice->currentText();
}

QString VoicePreferencesGroup::qualityText() const
{
    return m_quality->currentText();
}

void VoicePreferencesGroup::showValues()
{
    // Shows the held values without the engine; a held format index out of the list's range leaves
    // no format selected.
    m_format->setCurrentIndex(m_formatIndex);
    m_speedValue->setText(m_speed);
    m_volumeValue->setText(m_volume);
}

void VoicePreferencesGroup::takeValues()
{
    // Only the format is taken here; speed and volume are held as soon as a slider moves.
    m_formatIndex = m_format->currentIndex();
}
