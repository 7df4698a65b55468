/*
 * Keeps the entry mode and its counter. setManual zeroes the counter, setAutomatic starts it at 1,
 * and pickAutoNumber accepts only 1..classCount. advance leaves the next number to NextAutoNumber,
 * and fitToClassCount resets a counter that is out of range to 1, or falls back to manual when the
 * grade has no classes.
 */
#include "store/model/EntryMode.h"

#include "store/rules/PageRules.h"

namespace vigilo {

QString EntryMode::caption() const
{
    return m_automatic ? QStringLiteral("自動") : QStringLiteral("手動");
}

void EntryMode::setManual()
{
    m_automatic = false;
    m_autoNumber = 0;
}

bool EntryMode::setAutomatic(int classCount)
{
    if (classCount <= 0)
        return false;
    m_automatic = true;
    m_autoNumber = 1;
    return true;
}

bool EntryMode::pickAutoNumber(int n, int classCount)
{
    if (!m_automatic || n < 1 || n > classCount)
        return false;
    m_autoNumber = n;
    return true;
}

void EntryMode::advance(int classCount)
{
    if (m_automatic)
        m_autoNumber = NextAutoNumber(m_autoNumber, classCount);
}

bool EntryMode::fitToClassCount(int classCount)
{
    if (!m_automatic)
        return false;
    if (classCount <= 0) {
        setManual();
        return false;
    }
    if (m_autoNumber < 1 || m_autoNumber > classCount)
        m_autoNumber = 1;
    return true;
}

} // namespace vigilo
