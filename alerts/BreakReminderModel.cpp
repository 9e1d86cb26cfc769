/*
 * Keeps the reminders in one sorted list without duplicate schedules and announces its changes to
 * attached views. Adding, editing and replacing the list all order by lessBySchedule(), which the
 * binary search in addReminder() depends on. The due check walks the same list and reschedules
 * what it finds; due times are not exposed through a role, so that emits nothing.
 */
#include "alerts/BreakReminderModel.h"

#include <algorithm>

BreakReminderModel::BreakReminderModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int BreakReminderModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: an item has no children, so a valid parent gives zero rows.
    return parent.isValid() ? 0 : int(m_reminders.size());
}

QVariant BreakReminderModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_reminders.size())
        return {};
    const BreakReminder& r = m_reminders.at(index.row());
    switch (role) {
    case TypeRole:
        return r.type;
    case MinuteRole:
        return int(r.minute);
    case TitleRole:
        return r.title;
    case MessageRole:
        return r.message;
    case DisplayTextRole:
    case Qt::DisplayRole:
        return displayText(r);
    default:
        return {};
    }
}

QHash<int, QByteArray> BreakReminderModel::roleNames() const
{
    return {
        { TypeRole, "type" },
        { MinuteRole, "minute" },
        { TitleRole, "title" },
        { MessageRole, "message" },
        { DisplayTextRole, "displayText" },
    };
}

// Texts play no part here, so two reminders compare as equivalent exactly when sameSchedule()
// holds.
bool BreakReminderModel::lessBySchedule(const BreakReminder& a, const BreakReminder& b)
{
    return a.type < b.type || (a.type == b.type && a.minute < b.minute);
}

void BreakReminderModel::addReminder(const BreakReminder& r)
{
    // Finds the first row not ordered before r. That is either the row with the same schedule or
    // the place where r belongs.
    const auto at = std::lower_bound(m_reminders.begin(), m_reminders.end(), r, lessBySchedule);
    const int row = int(at - m_reminders.begin());
    if (at != m_reminders.end() && at->sameSchedule(r)) {
        *at = r;
        const QModelIndex changed = index(row);
        // The schedule is the same, so the display text derived from it needs no update.
        emit dataChanged(changed, changed, { TitleRole, MessageRole });
        return;
    }
    beginInsertRows(QModelIndex(), row, row);
    m_reminders.insert(row, r);
    endInsertRows();
}

bool BreakReminderModel::updateReminder(int row, const BreakReminder& r)
{
    if (row < 0 || row >= m_reminders.size())
        return false;
    BreakReminder& current = m_reminders[row];
    if (current.sameSchedule(r)) {
        if (current.title != r.title || current.message != r.message) {
            current.title = r.title;
            current.message = r.message;
            const QModelIndex changed = index(row);
            emit dataChanged(changed, changed, { TitleRole, MessageRole });
        }
        // True even if no text differed, because the result only says whether the row exists.
        return true;
    }
    // Goes through addReminder() because the new schedule may already belong to another row. That
    // row is then replaced and the list ends up one shorter.
    removeReminder(row);
    addReminder(r);
    return true;
}

bool BreakReminderModel::removeReminder(int row)
{
    if (row < 0 || row >= m_reminders.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    m_reminders.removeAt(row);
    endRemoveRows();
    return true;
}

void BreakReminderModel::setReminders(const QList<BreakReminder>& list)
{
    QList<BreakReminder> sorted = list;
    // The sort must be stable: equal schedules keep their given order, so overwriting the last
    // kept one below lets the later entry win. From 540 "A", 600 "B", 540 "C" the list becomes 540
    // "C", 600 "B".
    std::stable_sort(sorted.begin(), sorted.end(), lessBySchedule);
    QList<BreakReminder> unique;
    for (const BreakReminder& r : std::as_const(sorted)) {
        if (!unique.isEmpty() && unique.back().sameSchedule(r))
            unique.back() = r;
        else
            unique.append(r);
    }
    beginResetModel();
    m_reminders.swap(unique);
    endResetModel();
}

const BreakReminder* BreakReminderModel::markFirstDue(const QDateTime& now)
{
    for (BreakReminder& r : m_reminders) {
        // A reminder due exactly now waits for a later check.
        if (r.due < now) {
            // Moved on before it is returned, so the next check does not find the same occurrence
            // again.
            r.scheduleNext(now);
            return &r;
        }
    }
    return nullptr;
}

void BreakReminderModel::refreshDisplayText()
{
    // An empty list has no first and last row to name in the signal.
    if (m_reminders.isEmpty())
        return;
    emit dataChanged(index(0), index(int(m_reminders.size()) - 1), { DisplayTextRole, Qt::DisplayRole });
}

QString BreakReminderModel::displayText(const BreakReminder& r) const
{
    if (r.type == BreakReminder::Periodic) {
        if (r.minute == 1)
            return tr("Every minute");
        return tr("Every %1 minutes").arg(r.minute);
    }
    return r.timeOfDayText();
}
