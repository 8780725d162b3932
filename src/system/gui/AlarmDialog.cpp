/*
 * Builds the dialog that asks for a note on an acknowledgement, or for hours and a reason when an
 * alarm is shelved. The action given to the constructor decides whether the hours field exists at
 * all, and HoursText relies on that. The dialog changes no alarm itself: the caller reads the two
 * texts after it was accepted.
 */
#include "system/gui/AlarmDialog.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "alarms/AlarmRefusal.h"
#include "gui/AlarmQtText.h"

namespace kalvent {

namespace {

constexpr double kMsPerHour = 60.0 * 60 * 1000;
// A quarter of an hour is the shortest shelving worth offering; the spin box steps by half hours.
constexpr double kShortestHours = 0.25;
// Stepping down from 1.0 gives 0.5 and then stops at the minimum of 0.25; the next step up gives
// 0.75.
constexpr double kHourStep = 0.5;
constexpr double kFirstHours = 1.0;
// Two decimals are needed for 0.25, since the spin box rounds its range and value to them.
constexpr int kHourDecimals = 2;
constexpr int kTextWidth = 420;

}  // namespace

AlarmDialog::AlarmDialog(const AlarmTexts& texts, AlarmAction action, const QString& alarm, QWidget* parent)
    : TakeCancelDialog(parent) {
    const bool shelve = action == AlarmAction::Shelve;
    setWindowTitle(Tx(texts, shelve ? AlarmText::Shelve : AlarmText::Acknowledge));
    auto* about = new QLabel(alarm, this);
    about->setWordWrap(true);
    auto* fields = new QFormLayout;
    if (shelve) {
        hours_ = new QDoubleSpinBox(this);
        // The limit is kept in milliseconds and shown in hours: 7,200,000 ms would give 2.
        hours_->setRange(kShortestHours, static_cast<double>(kLongestShelvingMs) / kMsPerHour);
        hours_->setSingleStep(kHourStep);
        hours_->setDecimals(kHourDecimals);
        hours_->setValue(kFirstHours);
        fields->addRow(Tx(texts, AlarmText::ShelveHours), hours_);
    }
    text_ = new QLineEdit(this);
    text_->setMaxLength(kMaxNoteCharacters);
    text_->setMinimumWidth(kTextWidth);
    const QString textLabel = Tx(texts, shelve ? AlarmText::ShelveReason : AlarmText::AcknowledgeNote);
    text_->setAccessibleName(textLabel);
    fields->addRow(textLabel, text_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(about);
    layout->addLayout(fields);
    layout->addLayout(ButtonRow(Tx(texts, AlarmText::Take), Tx(texts, AlarmText::Cancel)));
    adjustSize();
    connect(TakeButton(), &QPushButton::clicked, this, &QDialog::accept);
}

std::string AlarmDialog::HoursText() const {
    // QString::number writes a point whatever the locale, so 1.5 becomes "1.5" even where the
    // field itself shows a comma.
    return hours_ ? QString::number(hours_->value()).toStdString() : std::string();
}

std::string AlarmDialog::Text() const {
    return text_->text().toStdString();
}

}  // namespace kalvent
