#include "store/SharedTexts.h"

#include <QMutex>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace vigilo {

namespace {

// Longer fields are rarely repeated; they are copied as they come.
constexpr qsizetype kLongestShared = 32;
// Characters kept at most: far above what a school year's files hold, small
// enough that a file of random fields cannot make the table a burden.
constexpr size_t kMostCharacters = size_t(1) << 20;
constexpr size_t kBlockCharacters = 16384;

// The commonest fields by far, a class number or an ASCII mark, need no
// table at all: their characters sit in these, made at compile time.
constexpr std::array<char16_t, 128> kAsciiCharacters = [] {
    std::array<char16_t, 128> chars{};
    for (int i = 0; i < 128; ++i)
        chars[size_t(i)] = char16_t(i);
    return chars;
}();
constexpr std::array<char16_t, 200> kTwoDigits = [] { // "00", "01", ... "99"
    std::array<char16_t, 200> chars{};
    for (int n = 0; n < 100; ++n) {
        chars[size_t(2 * n)] = char16_t(u'0' + n / 10);
        chars[size_t(2 * n + 1)] = char16_t(u'0' + n % 10);
    }
    return chars;
}();

QString rawText(const char16_t *chars, qsizetype size)
{
    return QString::fromRawData(reinterpret_cast<const QChar *>(chars), size);
}

size_t hashOf(QStringView text)
{
    // FNV-1a over the UTF-16 units, folded so that the low bits used for the
    // slot depend on every character.
    quint64 h = 14695981039346656037ull;
    for (const QChar ch : text) {
        h ^= ch.unicode();
        h *= 1099511628211ull;
    }
    return size_t(h ^ (h >> 29));
}

// Open addressing with linear probing, at most half full; the characters sit
// in blocks that are never moved or freed.
class TextTable {
public:
    QString text(QStringView field)
    {
        if (m_slots.empty())
            m_slots.resize(1024);
        const size_t hash = hashOf(field);
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot &slot = m_slots[i];
            if (!slot.chars)
                return add(slot, hash, field);
            if (slot.hash == hash && slot.size == field.size()
                && std::memcmp(slot.chars, field.data(), size_t(field.size()) * sizeof(QChar)) == 0)
                return QString::fromRawData(slot.chars, slot.size);
        }
    }

private:
    struct Slot {
        size_t hash = 0;
        const QChar *chars = nullptr;
        qsizetype size = 0;
    };

    QString add(Slot &slot, size_t hash, QStringView field)
    {
        const size_t size = size_t(field.size());
        if (m_characters + size > kMostCharacters)
            return field.toString();
        if (m_blocks.empty() || m_blockUsed + size > kBlockCharacters) {
            m_blocks.push_back(std::make_unique<QChar[]>(kBlockCharacters));
            m_blockUsed = 0;
        }
        QChar *chars = m_blocks.back().get() + m_blockUsed;
        std::memcpy(chars, field.data(), size * sizeof(QChar));
        m_blockUsed += size;
        m_characters += size;
        slot = {hash, chars, field.size()};
        if (2 * ++m_used > m_slots.size())
            grow();
        return QString::fromRawData(chars, field.size());
    }

    void grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        const size_t mask = m_slots.size() - 1;
        for (const Slot &slot : old) {
            if (!slot.chars)
                continue;
            size_t i = slot.hash & mask;
            while (m_slots[i].chars)
                i = (i + 1) & mask;
            m_slots[i] = slot;
        }
    }

    std::vector<Slot> m_slots;
    std::vector<std::unique_ptr<QChar[]>> m_blocks;
    size_t m_blockUsed = 0;
    size_t m_characters = 0;
    size_t m_used = 0;
};

// Never destroyed: cells may point into it until the very end of the program.
TextTable &table()
{
    static TextTable *const shared = new TextTable;
    return *shared;
}

QMutex &tableLock()
{
    static QMutex lock;
    return lock;
}

} // namespace

SharedTexts::SharedTexts()
{
    tableLock().lock();
}

SharedTexts::~SharedTexts()
{
    tableLock().unlock();
}

QString SharedTexts::text(QStringView field)
{
    if (field.isEmpty())
        return QString();
    const char16_t *u = reinterpret_cast<const char16_t *>(field.utf16());
    if (field.size() == 1 && u[0] < kAsciiCharacters.size())
        return rawText(&kAsciiCharacters[u[0]], 1);
    const auto digit = [](char16_t ch) { return ch >= u'0' && ch <= u'9'; };
    if (field.size() == 2 && digit(u[0]) && digit(u[1]))
        return rawText(&kTwoDigits[size_t(2 * ((u[0] - u'0') * 10 + (u[1] - u'0')))], 2);
    if (field.size() > kLongestShared)
        return field.toString();
    return table().text(field);
}

} // namespace vigilo
