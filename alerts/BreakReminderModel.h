#pragma once

#include "alerts/BreakReminder.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>

// The custom break reminders, sorted daily before periodic and then by minute, with at most
// one reminder per (type, minute). Served to the settings page with the roles "type", "minute",
// "title", "message" and "displayText" (also the display role).
//
// GUI thread only.
class BreakReminderModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        TypeRole = Qt::UserRole + 1,
        MinuteRole,
        TitleRole,
        MessageRole,
        DisplayTextRole,
    };

    explicit BreakReminderModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    static bool lessBySchedule(const BreakReminder& a, const BreakReminder& b);

    // Inserts r at its sorted place; a reminder with the same schedule is replaced by r (due
    // time and texts).
    void addReminder(const BreakReminder& r);
    // Replaces row by r: with the same schedule only the texts change (the due time stays);
    // otherwise the row moves to r's sorted place. False for a row outside the list.
    bool updateReminder(int row, const BreakReminder& r);
    bool removeReminder(int row);
    // Replaces the whole list; of several reminders with one schedule the last one given wins.
    void setReminders(const QList<BreakReminder>& list);

    // The first reminder in list order whose due time lies before now, already rescheduled;
    // null when none is due. The pointer is valid until the list changes.
    const BreakReminder* markFirstDue(const QDateTime& now);

    const QList<BreakReminder>& reminders() const { return m_reminders; }

public slots:
    // The display texts after a language change.
    void refreshDisplayText();

private:
    QString displayText(const BreakReminder& r) const;

    QList<BreakReminder> m_reminders;
};
