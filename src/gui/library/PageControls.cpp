/*
 * Builds the controls of the Book and Chapter pages; each function creates one widget with no
 * parent, so whoever adds it to a layout or widget takes ownership, and names it before handing it
 * back. makePageValueBox reuses makePageEdit and then locks the box against typing and focus.
 */
#include "gui/library/PageControls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

QLineEdit* makePageEdit(const QString& objectName, const QString& accessibleName)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setAccessibleName(accessibleName);
    return edit;
}

QLineEdit* makePageValueBox(const QString& objectName, const QString& accessibleName)
{
    QLineEdit* box = makePageEdit(objectName, accessibleName);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setMaximumWidth(64);
    return box;
}

QPushButton* makePageButton(const QString& text, const QString& objectName)
{
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    // The copy keeps the button's own text, mnemonic included, while the accessible name drops
    // every ampersand: "&Play" is read as "Play".
    button->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    button->setAutoDefault(false);
    return button;
}

QComboBox* makePageList(const QString& objectName, const QString& accessibleName)
{
    auto* list = new QComboBox;
    list->setObjectName(objectName);
    list->setAccessibleName(accessibleName);
    // The list's width follows ten characters plus an icon rather than its longest entry.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(10);
    return list;
}

QSlider* makePageSlider(const QString& objectName, const QString& accessibleName)
{
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(objectName);
    slider->setAccessibleName(accessibleName);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setMinimumWidth(120);
    return slider;
}

QLabel* makePageLabel(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}
