/*
 * Builds the voice, quality, speed and volume controls in one of two layouts, then gives both the
 * same slider ranges, quality list and slider handling. Once setEngine binds an engine, it fills
 * the voice list, refills it on voicesChanged and receives each slider the user moves.
 * showSettings and setSpeedAndVolume place values with signals blocked, so showing a record never
 * reaches the engine. settings() reads back what the controls show. Only the slider handler and
 * the engine connections change the engine or the value boxes outside these calls.
 */
#include "gui/voice/VoiceSettingsWidget.h"

#include "audio/AudioFormat.h"
#include "gui/library/PageControls.h"
#include "render/VoiceEngine.h"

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

// The dialogs' controls: wider sliders with ticks on both sides, the values as
// plain text on the dialog's background.
QComboBox* dialogList(const QString& name, const QString& accessibleName)
{
    auto* list = new QComboBox;
    list->setObjectName(name);
    list->setAccessibleName(accessibleName);
    list->setEditable(false);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Sizes the list by a twelve-character minimum instead of its longest entry, so long voice
    // names do not widen the dialog.
    list->setMinimumContentsLength(12);
    return list;
}

QLineEdit* dialogValueBox(const QString& name, const QString& accessibleName)
{
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setAccessibleName(accessibleName);
    box->setReadOnly(true);
    box->setFrame(false);
    // The box only displays a value; without focus it is skipped by Tab and cannot be typed into.
    box->setFocusPolicy(Qt::NoFocus);
    box->setMaximumWidth(72);
    box->setStyleSheet(u"QLineEdit { background: transparent; border: none; }"_s);
    return box;
}

QSlider* dialogSlider(const QString& name, const QString& accessibleName)
{
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(name);
    slider->setAccessibleName(accessibleName);
    slider->setTickPosition(QSlider::TicksBothSides);
    slider->setMinimumWidth(180);
    return slider;
}

QLabel* dialogLabel(const QString& text, const QString& name, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

// A slider under its label and value.
QVBoxLayout* sliderColumn(QLabel* label, QLineEdit* value, QSlider* slider)
{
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

} // namespace

VoiceSettingsWidget::VoiceSettingsWidget(Arrangement arrangement, QWidget* parent)
    : QWidget(parent)
    , m_arrangement(arrangement)
{
    setObjectName(u"voiceSettings"_s);
    if (arrangement == Arrangement::Row)
        buildRow();
    else
        buildStacked();
    // The sliders exist only after a build function has made them, so this has to follow the
    // branch above.
    setUpSliders();
    fillQualities();
    // A user's move of either slider is applied to the voice; the widget's
    // own placing of the sliders happens with signals blocked.
    connect(m_speedSlider, &QSlider::valueChanged, this, [this] { onSliderMoved(m_speedSlider); });
    // The slider is passed in so that one handler can tell which setting to apply.
    connect(m_volumeSlider, &QSlider::valueChanged, this, [this] { onSliderMoved(m_volumeSlider); });
}

void VoiceSettingsWidget::buildRow()
{
    m_voice = makePageList(u"voiceCombo"_s, tr("Voice"));
    m_quality = makePageList(u"qualityCombo"_s, tr("Audio Quality"));
    m_speedValue = makePageValueBox(u"speedValueEdit"_s, tr("Speed value"));
    m_speedSlider = makePageSlider(u"speedSlider"_s, tr("Speed"));
    m_volumeValue = makePageValueBox(u"volumeValueEdit"_s, tr("Volume value"));
    m_volumeSlider = makePageSlider(u"volumeSlider"_s, tr("Volume"));
    // Row 0 holds the labels and row 1 the controls, one column per setting.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(makePageLabel(tr("&Voice"), m_voice), 0, 0);
    grid->addWidget(makePageLabel(tr("Audio &Quality"), m_quality), 0, 1);
    auto* speedLine = new QHBoxLayout;
    speedLine->addWidget(makePageLabel(tr("&Speed"), m_speedSlider));
    speedLine->addWidget(m_speedValue);
    speedLine->addStretch(1);
    auto* volumeLine = new QHBoxLayout;
    volumeLine->addWidget(makePageLabel(tr("Vo&lume"), m_volumeSlider));
    volumeLine->addWidget(m_volumeValue);
    volumeLine->addStretch(1);
    grid->addLayout(speedLine, 0, 2);
    grid->addLayout(volumeLine, 0, 3);
    grid->addWidget(m_voice, 1, 0);
    grid->addWidget(m_quality, 1, 1);
    grid->addWidget(m_speedSlider, 1, 2);
    grid->addWidget(m_volumeSlider, 1, 3);
    // Equal stretch gives the four settings the same share of the page's width.
    for (int column = 0; column < 4; ++column)
        grid->setColumnStretch(column, 1);
}

void VoiceSettingsWidget::buildStacked()
{
    m_voice = dialogList(u"voiceCombo"_s, tr("Voice"));
    m_quality = dialogList(u"qualityCombo"_s, tr("Audio Quality"));
    m_speedValue = dialogValueBox(u"speedValueEdit"_s, tr("Speed value"));
    m_volumeValue = dialogValueBox(u"volumeValueEdit"_s, tr("Volume value"));
    m_speedSlider = dialogSlider(u"speedSlider"_s, tr("Speed"));
    m_volumeSlider = dialogSlider(u"volumeSlider"_s, tr("Volume"));

    // Column 0 is for a leading list (the dialogs' output format).
    m_lists = new QGridLayout;
    m_lists->setHorizontalSpacing(16);
    m_lists->addWidget(dialogLabel(tr("Voice"), u"voiceLabel"_s, m_voice), 0, 1);
    m_lists->addWidget(dialogLabel(tr("Audio Quality"), u"qualityLabel"_s, m_quality), 0, 2);
    m_lists->addWidget(m_voice, 1, 1);
    m_lists->addWidget(m_quality, 1, 2);
    // Column 0 gets no stretch, so a leading list keeps its own width while the voice and quality
    // lists share the rest.
    m_lists->setColumnStretch(1, 1);
    m_lists->setColumnStretch(2, 1);

    auto* sliders = new QHBoxLayout;
    sliders->setSpacing(24);
    // A stretch of 1 on each column splits the width evenly between speed and volume.
    sliders->addLayout(
        sliderColumn(dialogLabel(tr("Speed"), u"speedLabel"_s, m_speedSlider), m_speedValue, m_speedSlider), 1);
    sliders->addLayout(
        sliderColumn(dialogLabel(tr("Volume"), u"volumeLabel"_s, m_volumeSlider), m_volumeValue, m_volumeSlider), 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_lists);
    layout->addSpacing(8);
    layout->addLayout(sliders);
}

void VoiceSettingsWidget::setUpSliders()
{
    // Blocked so that setting the ranges and starting values does not run onSliderMoved.
    const QSignalBlocker speedBlocker(m_speedSlider);
    const QSignalBlocker volumeBlocker(m_volumeSlider);
    // The speed moves one step per page; the volume moves five per step and page. For example,
    // PageDown at 100 gives 95.
    m_speedSlider->setRange(-10, 10);
    m_speedSlider->setPageStep(1);
    m_speedSlider->setValue(0);
    m_volumeSlider->setRange(0, 100);
    m_volumeSlider->setSingleStep(5);
    m_volumeSlider->setPageStep(5);
    m_volumeSlider->setTickInterval(5);
    m_volumeSlider->setValue(100);
}

void VoiceSettingsWidget::fillQualities()
{
    // Filled once here: the pages are reused for one record after another.
    const QSignalBlocker blocker(m_quality);
    // Each row's format number is kept as item data, which qualityFormatNumber returns; the index
    // itself is what settings() stores.
    for (const AudioQualityRow& row : audioQualityTable())
        m_quality->addItem(QLatin1String(row.text), row.formatNumber);
    m_quality->setCurrentIndex(kDefaultAudioQualityRow);
}

void VoiceSettingsWidget::setEngine(VoiceEngine* engine)
{
    // Binding the same engine again returns here, so its connections are not made twice and the
    // list is not refilled.
    if (engine == m_engine)
        return;
    // Drops every connection from the old engine to this widget, so the old engine's voicesChanged
    // no longer refills this list.
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
    m_engine = engine;
    // With no engine the voice list keeps whatever it last showed.
    if (!m_engine)
        return;
    fillVoices();
    connect(m_engine, &VoiceEngine::voicesChanged, this, [this] {
        fillVoices();
        emit voicesRefilled();
    });
    // An engine made for this window alone may go before it.
    connect(m_engine, &QObject::destroyed, this, [this] { m_engine = nullptr; });
}

void VoiceSettingsWidget::fillVoices()
{
    // The choice stays when its voice is still installed; else the first voice.
    const QString chosen = m_voice->currentText();
    const QSignalBlocker blocker(m_voice);
    m_voice->clear();
    for (const VoiceEngine::VoiceChoice& voice : m_engine->voices()) {
        m_voice->addItem(voice.name, voice.id);
        // The name stays as the voice gives it, since records store and match it, but a
        // screen reader reads it without the padding some voice files leave in.
        if (voice.name != voice.name.simplified())
            m_voice->setItemData(m_voice->count() - 1, voice.name.simplified(), Qt::AccessibleTextRole);
    }
    // For example, if the chosen voice is still listed at row 2, row 2 is chosen again; if it has
    // gone, row 0 is chosen; an empty list gives -1.
    const int again = chosen.isEmpty() ? -1 : m_voice->findText(chosen);
    m_voice->setCurrentIndex(again >= 0 ? again : (m_voice->count() > 0 ? 0 : -1));
}

QString VoiceSettingsWidget::voiceId() const
{
    // The id comes from the item data that fillVoices stored with each name.
    return m_voice->currentIndex() >= 0 ? m_voice->currentData().toString() : QString();
}

int VoiceSettingsWidget::qualityFormatNumber() const
{
    return m_quality->currentIndex() >= 0 ? m_quality->currentData().toInt() : -1;
}

void VoiceSettingsWidget::addLeadingList(QLabel* label, QComboBox* list)
{
    // Only the Stacked arrangement creates m_lists, so in the Row arrangement this does nothing.
    if (!m_lists)
        return;
    m_lists->addWidget(label, 0, 0);
    m_lists->addWidget(list, 1, 0);
}

void VoiceSettingsWidget::showSettings(const VoiceSettings& settings)
{
    // Placing the sliders first also updates the value boxes, with the engine left untouched.
    setSpeedAndVolume(settings.speed, settings.volume);
    QStringList names;
    for (int item = 0; item < m_voice->count(); ++item)
        names << m_voice->itemText(item);
    const int voice = matchVoiceName(names, settings.voiceName);
    const QSignalBlocker voiceBlocker(m_voice);
    // A name matchVoiceName does not find falls back to the first voice, or to no voice when the
    // list is empty.
    m_voice->setCurrentIndex(voice >= 0 ? voice : (m_voice->count() > 0 ? 0 : -1));
    const QSignalBlocker qualityBlocker(m_quality);
    m_quality->setCurrentIndex(settings.qualityRow);
}

VoiceSettings VoiceSettingsWidget::settings() const
{
    VoiceSettings settings;
    settings.voiceName = m_voice->currentText();
    // With no quality chosen, qualityRow keeps the default that VoiceSettings gives it.
    if (m_quality->currentIndex() >= 0)
        settings.qualityRow = m_quality->currentIndex();
    // The value is taken from the slider, not from the value box, which clearValues may have
    // emptied.
    settings.speed = m_speedSlider->value();
    settings.volume = m_volumeSlider->value();
    return settings;
}

void VoiceSettingsWidget::setSpeedAndVolume(int speed, int volume)
{
    m_speedValue->setText(QString::number(speed));
    m_volumeValue->setText(QString::number(volume));
    // Blocking keeps onSliderMoved from running, so the engine is not told about these values.
    const QSignalBlocker speedBlocker(m_speedSlider);
    const QSignalBlocker volumeBlocker(m_volumeSlider);
    m_speedSlider->setValue(speed);
    m_volumeSlider->setValue(volume);
}

void VoiceSettingsWidget::clearValues()
{
    m_speedValue->clear();
    m_volumeValue->clear();
}

void VoiceSettingsWidget::onSliderMoved(QSlider* slider)
{
    // Without an engine the move changes the slider alone; the value box is not updated.
    if (!m_engine)
        return;
    // Only the moved slider's value is taken: the other one keeps what the
    // widget shows, which the voice may not have yet.
    if (slider == m_speedSlider) {
        // The speed slider's -10..10 value is passed to setRate as it stands.
        m_engine->setRate(slider->value());
        m_speedValue->setText(QString::number(slider->value()));
    } else {
        m_engine->setVolume(slider->value());
        m_volumeValue->setText(QString::number(slider->value()));
    }
}
