/*
 * Converts between property lists and Qt variants through libplist, reading XML or binary and
 * writing XML. Input is size-capped, and its nesting is checked by a cheap scan before libplist
 * parses it; any failure reads as no value. writeFile skips a save whose bytes and permissions
 * already match.
 */
#include "platform/Plist.h"

#include "platform/FileContent.h"
#include "platform/LogCategories.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimeZone>

#include <plist/plist.h>

#include <cstring>

namespace {

// Seconds between 1970-01-01 and the property-list epoch 2001-01-01.
constexpr qint64 kPlistEpochOffset = 978307200;

// Deeper than any file of ours; a deeper one is refused rather than walked
// (each level costs stack, and libplist's own XML reader recurses too).
constexpr int kMaxDepth = 64;
// Our property lists are a few kilobytes; a far larger file is not ours and
// would only stall the start.
constexpr qint64 kMaxFileBytes = 1024 * 1024;

// Nesting of <array>/<dict> elements in an XML property list, scanned
// without parsing; stops counting past the limit.
bool xmlNestingWithinLimit(const QByteArray &data)
{
    int depth = 0;
    const char *p = data.constData();
    const char *end = p + data.size();
    // True when the text at `at` is the given element name followed by '>' or whitespace, so
    // <dictionary> does not count; the len + 1 bound keeps the look at the next character inside
    // the data.
    const auto opens = [end](const char *at, const char *name, qsizetype len) {
        if (end - at < len + 1 || qstrncmp(at, name, len) != 0)
            return false;
        const char next = at[len];
        return next == '>' || next == ' ' || next == '\t' || next == '\n' || next == '\r';
    };
    for (; p < end; ++p) {
        if (*p != '<')
            continue;
        const char *tag = p + 1;
        // Only openings are limited, so closing tags only lower the count.
        if (tag < end && *tag == '/') {
            if (opens(tag + 1, "array", 5) || opens(tag + 1, "dict", 4))
                --depth;
            continue;
        }
        if (!opens(tag, "array", 5) && !opens(tag, "dict", 4))
            continue;
        // The first '>' after the name ends the tag; a '/' just before it marks an empty element,
        // which adds no level.
        const char *close = static_cast<const char *>(memchr(tag, '>', size_t(end - tag)));
        if (close && close[-1] == '/')
            continue; // <array/>
        if (++depth > kMaxDepth)
            return false;
    }
    return true;
}

// The same bound for a binary property list, walked through its object
// table without recursion; a table that does not hold together is refused.
bool binaryNestingWithinLimit(const QByteArray &data)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const qsizetype size = data.size();
    // A binary list needs at least the 8-byte "bplist00" header and the 32-byte trailer.
    if (size < 8 + 32)
        return false;
    const auto bigEndian = [bytes](qsizetype at, int width) {
        quint64 v = 0;
        for (int i = 0; i < width; ++i)
            v = (v << 8) | bytes[at + i];
        return v;
    };
    const qsizetype trailer = size - 32;
    // Trailer bytes 6 and 7 hold the offset and reference widths. Three 8-byte big-endian fields
    // follow: the object count, the top object and the position of the offset table.
    const int offsetSize = bytes[trailer + 6];
    const int refSize = bytes[trailer + 7];
    const quint64 objects = bigEndian(trailer + 8, 8);
    const quint64 top = bigEndian(trailer + 16, 8);
    const quint64 table = bigEndian(trailer + 24, 8);
    // Widths must be 1..8 bytes and the top object must exist. The offset table must start before
    // the trailer with room for one entry per object; the division form keeps objects * offsetSize
    // from overflowing.
    if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8 || objects == 0 || top >= objects ||
        table >= quint64(trailer) || objects > quint64(trailer - qsizetype(table)) / quint64(offsetSize))
        return false;
    const auto offsetOf = [&](quint64 object) { return bigEndian(qsizetype(table + object * offsetSize), offsetSize); };

    // Deepest level each object was reached at, so shared objects are not
    // walked again at a shallower level.
    QList<qint8> reached(qsizetype(objects), qint8(-1));
    // A depth-first work list of (object, depth) pairs starting at the top object, so deep nesting
    // costs heap rather than stack.
    QList<QPair<quint64, int>> pending{{top, 0}};
    while (!pending.isEmpty()) {
        const auto [object, depth] = pending.takeLast();
        // An object already reached at this depth or deeper is skipped, since its subtree cannot
        // go deeper from here; a deeper arrival walks it again.
        if (reached[qsizetype(object)] >= depth)
            continue;
        reached[qsizetype(object)] = qint8(depth);
        qsizetype at = qsizetype(offsetOf(object));
        if (at < 8 || at >= trailer)
            return false;
        const uchar marker = bytes[at++];
        const int kind = marker >> 4;
        // Marker nibbles 0xA, 0xC and 0xD are array, set and dictionary. Every other object is a
        // leaf and adds no depth.
        if (kind != 0xA && kind != 0xC && kind != 0xD)
            continue;
        // A container at depth 64 would put its children at 65, past the limit.
        if (depth >= kMaxDepth)
            return false;
        quint64 count = marker & 0x0F;
        // A low nibble of 0xF means the count follows as an integer object, marker 0x1n with 2^n
        // bytes; 0x11, for example, gives a 2-byte count.
        if (count == 0x0F) {
            if (at >= trailer || (bytes[at] >> 4) != 0x1)
                return false;
            const int width = 1 << (bytes[at] & 0x0F);
            if (width > 8 || at + 1 + width > trailer)
                return false;
            count = bigEndian(at + 1, width);
            at += 1 + width;
        }
        // A dictionary lists its key references and then its value references, hence twice the
        // count.
        const quint64 refs = kind == 0xD ? count * 2 : count;
        // All references must fit between here and the trailer; dividing keeps a huge count from
        // overflowing.
        if (refs > quint64(trailer - at) / quint64(refSize))
            return false;
        for (quint64 i = 0; i < refs; ++i) {
            const quint64 child = bigEndian(at + qsizetype(i) * refSize, refSize);
            if (child >= objects)
                return false;
            pending.append({child, depth + 1});
        }
    }
    return true;
}

// Converts a libplist node tree depth-first. ok is shared by all levels; once a too-deep container
// clears it, the loops of every enclosing array and dictionary stop.
QVariant toVariant(plist_t node, int depth, bool &ok)
{
    if (!node)
        return {};
    const plist_type type = plist_get_node_type(node);
    if ((type == PLIST_ARRAY || type == PLIST_DICT) && depth >= kMaxDepth) {
        ok = false;
        return {};
    }
    switch (type) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return bool(b);
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        return QVariant::fromValue<qlonglong>(qlonglong(v));
    }
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return v;
    }
    case PLIST_STRING: {
        char *s = nullptr;
        plist_get_string_val(node, &s);
        // The string comes back as an allocated copy that is freed here; a null string reads as
        // empty.
        QString out = QString::fromUtf8(s ? s : "");
        free(s);
        return out;
    }
    case PLIST_KEY: {
        char *s = nullptr;
        plist_get_key_val(node, &s);
        QString out = QString::fromUtf8(s ? s : "");
        free(s);
        return out;
    }
    case PLIST_DATA: {
        char *d = nullptr;
        uint64_t len = 0;
        plist_get_data_val(node, &d, &len);
        QByteArray out(d, qsizetype(len));
        free(d);
        return out;
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // Seconds since the property-list epoch plus the offset; sec 0 and usec 500000, for
        // example, give 978307200500 ms.
        const qint64 ms = (qint64(sec) + kPlistEpochOffset) * 1000 + usec / 1000;
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t n = plist_array_get_size(node);
        // Stops at the first item that clears ok; the caller then discards the whole result.
        for (uint32_t i = 0; i < n && ok; ++i)
            list << toVariant(plist_array_get_item(node, i), depth + 1, ok);
        return list;
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char *key = nullptr;
            plist_t val = nullptr;
            plist_dict_next_item(node, it, &key, &val);
            // A null key marks the end of the dictionary; free() accepts the null.
            if (!key || !ok) {
                free(key);
                break;
            }
            map.insert(QString::fromUtf8(key), toVariant(val, depth + 1, ok));
            free(key);
        }
        free(it);
        return map;
    }
    default: return {};
    }
}

plist_t fromVariant(const QVariant &v);

// Builds a dictionary in the list's order; an entry whose value converts to no node is left out.
plist_t fromOrdered(const Plist::OrderedDict &dict)
{
    plist_t node = plist_new_dict();
    for (const auto &[key, value] : dict) {
        if (plist_t item = fromVariant(value))
            plist_dict_set_item(node, key.toUtf8().constData(), item);
    }
    return node;
}

plist_t fromVariant(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool: return plist_new_bool(v.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return plist_new_uint(uint64_t(v.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float: return plist_new_real(v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray d = v.toByteArray();
        return plist_new_data(d.constData(), uint64_t(d.size()));
    }
    case QMetaType::QDateTime: {
        const qint64 ms = v.toDateTime().toMSecsSinceEpoch() - kPlistEpochOffset * 1000;
        // Splits the milliseconds into whole seconds rounded down and a non-negative microsecond
        // remainder; -1500 ms, for example, gives sec -2 and usec 500000.
        const qint64 sec = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
        return plist_new_date(int32_t(sec), int32_t((ms - sec * 1000) * 1000));
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        plist_t node = plist_new_array();
        for (const QVariant &item : v.toList())
            if (plist_t p = fromVariant(item))
                plist_array_append_item(node, p);
        return node;
    }
    case QMetaType::QVariantMap: {
        // A QVariantMap goes through the ordered form in its own key order, which is sorted.
        Plist::OrderedDict dict;
        const QVariantMap map = v.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            dict.append({it.key(), it.value()});
        return fromOrdered(dict);
    }
    default:
        // Invalid and null variants yield no node, which callers drop; anything else is written as
        // its string form.
        if (!v.isValid() || v.isNull())
            return nullptr;
        return plist_new_string(v.toString().toUtf8().constData());
    }
}

// Frees both the XML text and the node, so the node must not be used afterwards.
QByteArray xmlOf(plist_t node)
{
    char *xml = nullptr;
    uint32_t len = 0;
    plist_to_xml(node, &xml, &len);
    QByteArray out(xml, qsizetype(len));
    free(xml);
    plist_free(node);
    return out;
}

} // namespace

std::optional<QVariant> Plist::fromData(const QByteArray &data)
{
    // Empty data, data over 1 MiB, a failed nesting check, a parse error and a too-deep tree all
    // read as nullopt.
    if (data.isEmpty())
        return std::nullopt;
    if (data.size() > kMaxFileBytes)
        return std::nullopt;
    plist_t root = nullptr;
    if (data.startsWith("bplist00")) {
        // libplist's binary reader recurses as well.
        if (!binaryNestingWithinLimit(data))
            return std::nullopt;
        plist_from_bin(data.constData(), uint32_t(data.size()), &root);
    } else {
        if (!xmlNestingWithinLimit(data))
            return std::nullopt;
        plist_from_xml(data.constData(), uint32_t(data.size()), &root);
    }
    if (!root)
        return std::nullopt;
    bool ok = true;
    QVariant v = toVariant(root, 0, ok);
    plist_free(root);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<QVariant> Plist::readFile(const QString &path)
{
    QFile f(path);
    // A folder or a device is not a property list; a huge file is not ours.
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly) || f.size() > kMaxFileBytes)
        return std::nullopt;
    // Reading one byte past the cap lets fromData refuse a file that grew after the size check.
    return fromData(f.read(kMaxFileBytes + 1));
}

QByteArray Plist::toXml(const QVariant &value)
{
    // A value that converts to nothing is written as an empty dictionary rather than as no
    // document.
    plist_t node = fromVariant(value);
    if (!node)
        node = plist_new_dict();
    return xmlOf(node);
}

QByteArray Plist::toXml(const OrderedDict &dict)
{
    return xmlOf(fromOrdered(dict));
}

bool Plist::writeFile(const QString &path, const QByteArray &xml, bool ownerOnly)
{
    const QFileDevice::Permissions ownerOnlyPermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The settings and the session are saved unchanged at every launch.
    if (FileContent::holds(path, xml, ownerOnly ? std::optional(ownerOnlyPermissions) : std::nullopt))
        return true;
    // QSaveFile writes a temporary beside the file and replaces the file on commit, so a failed
    // save leaves the old file whole.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (ownerOnly)
        f.setPermissions(ownerOnlyPermissions);
    f.write(xml);
    return f.commit();
}

int Plist::removeStaleTemporaries(const QString &path)
{
    const QFileInfo file(path);
    const QString name = file.fileName();
    if (name.isEmpty())
        return 0;
    // For settings.plist this matches settings.plist.a1B2c3 but not settings.plist.ab-cde; the
    // escaped name makes its dot match only a dot.
    const QRegularExpression temporary(QLatin1Char('^') + QRegularExpression::escape(name) +
                                       QStringLiteral("\\.[A-Za-z0-9]{6}\\z"));
    QDir dir = file.absoluteDir();
    int removed = 0;
    // The name filter only narrows the listing; the expression decides.
    const QStringList candidates =
        dir.entryList({name + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &candidate : candidates) {
        if (!temporary.match(candidate).hasMatch())
            continue;
        if (dir.remove(candidate))
            ++removed;
        else
            qCWarning(lcFiles, "cannot remove a stale temporary: %s", qPrintable(dir.filePath(candidate)));
    }
    return removed;
}
