#pragma once

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QWidget;

// Controls of the Book and Chapter pages, made alike: each carries an object
// name for tests and an accessible name for screen readers.

QLineEdit* MakePageEdit(const QString& objectName, const QString& accessibleName);
// A read-only number shown beside a slider; not in the tab order.
QLineEdit* MakePageValueBox(const QString& objectName, const QString& accessibleName);
// A button that Enter in an edit box does not press; its accessible name is
// its text without the mnemonic mark.
QPushButton* MakePageButton(const QString& text, const QString& objectName);
QComboBox* MakePageList(const QString& objectName, const QString& accessibleName);
QSlider* MakePageSlider(const QString& objectName, const QString& accessibleName);
// A label whose mnemonic moves the focus to `buddy`.
QLabel* MakePageLabel(const QString& text, QWidget* buddy);
