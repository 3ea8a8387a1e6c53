#pragma once
// The two table families. A keyed table holds its records in file order and finds them by key; a
// single-row table holds exactly one record and shows its fields as its own (generated accessors).
// Tables own their records, which never move or change after the load: callers keep plain references.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "config/RecordOps.h"
#include "config/TableReader.h"
#include "runtime/core/Exception.h"

namespace forge {

class TableBase {
public:
    virtual ~TableBase() = default;
    TableBase(const TableBase&) = delete;
    TableBase& operator=(const TableBase&) = delete;

    virtual void Resolve(const TableMap& tables) = 0;
    virtual void TranslateText(const TextTranslator& translator) = 0;

protected:
    TableBase() = default;
};

namespace detail {

// Fails when the file is missing; adds the file key ("table") and the row index ("row") to failures of the
// read, and names the place in the failure's Where, so that a log names the file, row and field.
TableReader& RequireReader(TableReader* buf, std::string_view fileKey);
void NoteTableFailure(Exception& e, std::string_view fileKey, std::int64_t row);
// Sets the Where of a table failure: `file` (how to name the table file), then the row and field entries.
void LocateTableFailure(Exception& e, const std::string& file);
std::string KeyText(std::int32_t key);
std::string KeyText(const std::string& key);

}  // namespace detail

// The records of a keyed table by key, iterated in file order.
template <class K, class R>
class RecordMap {
public:
    class Iterator {
    public:
        using Inner = typename std::deque<R>::const_iterator;
        Iterator(Inner it, const K R::*key) : it_(it), key_(key) {}
        std::pair<const K&, const R&> operator*() const { return {(*it_).*key_, *it_}; }
        Iterator& operator++() {
            ++it_;
            return *this;
        }
        bool operator==(const Iterator& o) const { return it_ == o.it_; }

    private:
        Inner it_;
        const K R::*key_;
    };

    RecordMap(const std::deque<R>& rows, const std::unordered_map<K, const R*>& index, K R::*key)
        : rows_(rows), index_(index), key_(key) {}

    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    bool contains(const K& key) const { return index_.count(key) != 0; }
    // The record under `key`, or none.
    const R* find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : it->second;
    }
    Iterator begin() const { return {rows_.begin(), key_}; }
    Iterator end() const { return {rows_.end(), key_}; }

private:
    const std::deque<R>& rows_;
    const std::unordered_map<K, const R*>& index_;
    K R::*key_;
};

template <ConfigRecord R, auto KeyField>
class KeyedTable : public TableBase {
public:
    using RecordType = R;
    using KeyType = std::remove_cvref_t<decltype(std::declval<R&>().*KeyField)>;
    // Keys small enough that any two differ by an amount a 64-bit integer holds.
    static constexpr bool kOffsetKeys = std::is_integral_v<KeyType> && sizeof(KeyType) <= 4;

    // Reads the row count and that many records. The count is not trusted for allocation: a damaged file
    // fails when its bytes run out, never by asking for memory it cannot fill.
    KeyedTable(TableReader* buf, std::string_view fileKey) : fileKey_(fileKey) {
        TableReader& r = detail::RequireReader(buf, fileKey);
        std::int64_t row = -1;
        try {
            const std::int32_t n = r.ReadSize();
            for (row = 0; row < n; ++row) {
                const R& record = rows_.emplace_back(r);
                if (!index_.emplace(record.*KeyField, &record).second) {
                    std::string key = detail::KeyText(record.*KeyField);
                    rows_.pop_back();
                    throw ArgumentException("An item with the same key has already been added. Key: " + key);
                }
            }
        } catch (Exception& e) {
            detail::NoteTableFailure(e, fileKey, row);
            throw;
        }
        if constexpr (kOffsetKeys) IndexByOffset();
    }

    static const KeyType& KeyOf(const R& record) { return record.*KeyField; }

    // Every record in file order.
    const std::deque<R>& DataList() const { return rows_; }
    // Every record by key, iterated in file order.
    RecordMap<KeyType, R> DataMap() const { return {rows_, index_, KeyField}; }

    // The record with `key`, or none.
    const R* GetOrDefault(const KeyType& key) const {
        if constexpr (kOffsetKeys) {
            if (!byOffset_.empty()) {
                const auto at = static_cast<std::uint64_t>(static_cast<std::int64_t>(key) - firstKey_);
                return at < byOffset_.size() ? byOffset_[at] : nullptr;
            }
        }
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : it->second;
    }
    // The record with `key`; throws KeyNotFoundException, which names the table, when there is none.
    const R& Get(const KeyType& key) const {
        if (const R* r = GetOrDefault(key)) [[likely]]
            return *r;
        ThrowMissing(key);
    }
    const R& operator[](const KeyType& key) const { return Get(key); }

    void Resolve(const TableMap& tables) override {
        for (R& r : rows_) r.Resolve(tables);
    }
    void TranslateText(const TextTranslator& translator) override {
        for (R& r : rows_) r.TranslateText(translator);
    }

private:
    [[noreturn, gnu::noinline, gnu::cold]] void ThrowMissing(const KeyType& key) const {
        KeyNotFoundException e("The given key '" + detail::KeyText(key) +
                               "' was not present in the dictionary.");
        // A table file may lack a row that another table or the game asks for: the log names the table.
        e.SetWhere("table " + std::string(fileKey_));
        throw e;
    }

    // Integer keys that lie close together, as the ids of most tables do, also get a list by their offset
    // from the smallest key: a record is then found without hashing. Sparse keys keep to the hash index.
    void IndexByOffset() {
        if (rows_.empty()) return;
        std::int64_t first = KeyOf(rows_.front());
        std::int64_t last = first;
        for (const R& r : rows_) {
            first = std::min<std::int64_t>(first, KeyOf(r));
            last = std::max<std::int64_t>(last, KeyOf(r));
        }
        const auto span = static_cast<std::uint64_t>(last - first) + 1;
        if (span > 4 * static_cast<std::uint64_t>(rows_.size()) + 64) return;
        byOffset_.assign(static_cast<std::size_t>(span), nullptr);
        for (const R& r : rows_) byOffset_[static_cast<std::size_t>(KeyOf(r) - first)] = &r;
        firstKey_ = first;
    }

    std::string_view fileKey_;  // the table's static file key
    std::deque<R> rows_;
    std::unordered_map<KeyType, const R*> index_;
    std::vector<const R*> byOffset_;  // empty: look keys up in index_
    std::int64_t firstKey_ = 0;
};

template <ConfigRecord R>
class SingleRowTable : public TableBase {
public:
    using RecordType = R;

    // The row count must be exactly 1: "table mode=one, but size != 1" otherwise, before any row is read.
    SingleRowTable(TableReader* buf, std::string_view fileKey) {
        TableReader& r = detail::RequireReader(buf, fileKey);
        std::int64_t row = -1;
        try {
            if (r.ReadSize() != 1) throw TableFormatError("table mode=one, but size != 1");
            row = 0;
            data_ = R(r);
        } catch (Exception& e) {
            detail::NoteTableFailure(e, fileKey, row);
            throw;
        }
    }

    // The one record, for the table tools and the validator; the game reads the field accessors.
    const R& Row() const { return data_; }

    void Resolve(const TableMap& tables) override { data_.Resolve(tables); }
    void TranslateText(const TextTranslator& translator) override { data_.TranslateText(translator); }

private:
    R data_;
};

template <class T>
concept KeyedTableType = requires { typename T::KeyType; } && std::is_base_of_v<TableBase, T>;

}  // namespace forge

#define FORGE_ROW_ACCESSOR_(type, name) \
    const type& name() const { return Row().name; }

// A keyed table class over Record, keyed by its field KeyField.
#define CONFIG_KEYED_TABLE(Class, Record, KeyField, FileKey, RegistryName)        \
    class Class final : public ::forge::KeyedTable<Record, &Record::KeyField> {   \
    public:                                                                       \
        using Base = ::forge::KeyedTable<Record, &Record::KeyField>;              \
        static constexpr std::string_view kFileKey = FileKey;                     \
        static constexpr std::string_view kRegistryName = RegistryName;           \
        static constexpr std::string_view kKeyField = #KeyField;                  \
        explicit Class(::forge::TableReader* buf);                                \
    }

// A single-row table class over Record with one accessor per field of FIELDS.
#define CONFIG_SINGLE_TABLE(Class, Record, FIELDS, FileKey, RegistryName)            \
    class Class final : public ::forge::SingleRowTable<Record> {                     \
    public:                                                                          \
        using Base = ::forge::SingleRowTable<Record>;                                \
        static constexpr std::string_view kFileKey = FileKey;                        \
        static constexpr std::string_view kRegistryName = RegistryName;              \
        explicit Class(::forge::TableReader* buf);                                   \
        FIELDS(FORGE_ROW_ACCESSOR_)                                                  \
    }

// CONFIG_TABLE_MEMBERS(Class): the constructor of a CONFIG_KEYED_TABLE or CONFIG_SINGLE_TABLE class, defined
// once in the source file of its header, where the table's reading code is instantiated.
#define CONFIG_TABLE_MEMBERS(Class) \
    Class::Class(::forge::TableReader* buf) : Base(buf, kFileKey) {}
