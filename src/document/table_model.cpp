/*
 * Holds a code table in memory as tabs: a list of captions, two of which may be special tabs that
 * carry list texts, and a vector of blocks for the other tabs, kept in tab order. A tab number and
 * a block number therefore differ by the special tabs before it, and GridOfTab and TabOfGrid
 * convert between them. Each block packs its defined cells into a bit set plus a dense slot array,
 * whose memory a bulk fill carves out of pieces shared by many blocks. Tab and text changes update
 * the model first and then tell the registered observers. The codes behind the lists are parsed on
 * first lookup and cached until their text changes.
 */
#include "document/table_model.h"

#include "document/hex.h"
#include "text/big_buffer.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

namespace tabrix {

// Observers added during the round first hear of the next change. One removed during the round is
// still called, because its pointer is in the copy, so it has to outlive the round.
template <class Call>
void TableModel::notify(Call call)
{
    // A copy: an observer may come or go while it is being told.
    const std::vector<TableObserver*> observers = m_observers;
    for (TableObserver* observer : observers)
        call(*observer);
}

// The model stores the bare pointer and does not own the observer. Adding one twice has no effect,
// so a single removeObserver undoes it.
void TableModel::addObserver(TableObserver* observer)
{
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void TableModel::removeObserver(TableObserver* observer)
{
    std::erase(m_observers, observer);
}

// The TGrid methods below tell nobody of a change, so the code that edits cells has to report it
// through here.
void TableModel::notifyCellsChanged(int grid, const CellSet& cells)
{
    notify([&](TableObserver& o) { o.cellsChanged(grid, cells); });
}

void TableModel::notifyDocumentChanged()
{
    notify([&](TableObserver& o) { o.documentChanged(); });
}

void TableModel::setSpecialCodes(std::vector<SpecialCode> codes)
{
    // Equal codes cause no notification, and pointers handed out by specialOfCell stay as they
    // were.
    if (codes == m_specialCodes)
        return;
    m_specialCodes = std::move(codes);
    notify([&](TableObserver& o) { o.specialCodesChanged(); });
}

// Spells the cell's full code from its tab's caption and its own byte, then looks for it first
// among the special codes and after that among the line break and end lists, so a special code
// wins over a list line. Returns null for no match. The pointer leads into the model's own vectors
// and holds only until the codes or lists change. Though const, it may refill the cache, so
// concurrent calls need a lock.
const SpecialCode* TableModel::specialOfCell(int grid, int cell) const
{
    if ((m_specialCodes.empty() && m_lineBreaks.empty() && m_terminators.empty()) || grid < 0
        || grid >= static_cast<int>(m_grids.size()))
        return nullptr;
    const int tab = TabOfGrid(grid);
    if (tab < 0)
        return nullptr;
    const auto [head, tail] = codeAffixes(m_captions[static_cast<std::size_t>(tab)]);
    std::u16string code;
    code.append(head).append(hexByte(cell)).append(tail);
    for (const SpecialCode& special : m_specialCodes) {
        // Only codes of the first table count: the same code listed for a further table says
        // nothing about these cells.
        if (special.code == code && special.table == m_firstTableId)
            return &special;
    }
    // The lists are short and change seldom: their codes are read again only when they changed.
    if (m_listCodesOf[0] != m_lineBreaks || m_listCodesOf[1] != m_terminators) {
        m_listCodesOf[0] = m_lineBreaks;
        m_listCodesOf[1] = m_terminators;
        m_listCodes.clear();
        for (const int list : {0, 1}) {
            // The view reads the cached copy made just above, not the member the setters
            // overwrite.
            std::u16string_view text = m_listCodesOf[list];
            while (!text.empty()) {
                // Either break character ends a line. In "AB\r\nCD" the first pass takes "AB" and
                // drops three units, the second finds an empty line before "\n", and the third
                // takes "CD"; the empty one is skipped below.
                const std::size_t end = std::min(text.find_first_of(u"\r\n"), text.size());
                SpecialCode listCode;
                listCode.kind = list == 0 ? SpecialKind::LineBreak : SpecialKind::End;
                for (const char16_t ch : text.substr(0, end)) {
                    // Spaces are dropped, so a line written "0D 0A" matches the code "0D0A".
                    if (ch != u' ')
                        listCode.code.push_back(ch);
                }
                listCode.table = m_firstTableId;
                if (!listCode.code.empty())
                    m_listCodes.push_back(std::move(listCode));
                text.remove_prefix(std::min(end + 1, text.size()));
            }
        }
    }
    for (const SpecialCode& special : m_listCodes) {
        if (special.code == code)
            return &special;
    }
    return nullptr;
}

// Returns how many lines of the Extra List define this cell's code, 0 when there are none or the
// tab or block does not exist. The list is parsed into a sorted vector of codes with counts, which
// later calls search in logarithmic time.
int TableModel::extraDefinitionsOf(int grid, int cell) const
{
    if (m_extraList.empty() || grid < 0 || grid >= static_cast<int>(m_grids.size()))
        return 0;
    const int tab = TabOfGrid(grid);
    if (tab < 0)
        return 0;
    // A version number stands in for comparing the whole text, so every change of m_extraList must
    // also raise m_extraListVersion or the counts go stale.
    if (m_extraCodesVersion != m_extraListVersion) {
        m_extraCodesVersion = m_extraListVersion;
        m_extraCodes.clear();
        std::u16string_view text = m_extraList;
        while (!text.empty()) {
            const std::size_t end = std::min(text.find_first_of(u"\r\n"), text.size());
            const std::u16string_view line = text.substr(0, end);
            const std::size_t eq = line.find(u'=');
            // A code must have whole bytes, two digits each: "8140=x" has its sign at 4 and
            // counts, "814=x" has it at 3 and is passed over, as is a line that starts with the
            // sign.
            if (eq != std::u16string_view::npos && eq >= 2 && eq % 2 == 0) {
                std::u16string code(line.substr(0, eq));
                // Folding to upper case makes "8a=" and "8A=" count as the same code.
                for (char16_t& ch : code)
                    ch = upperHexLetter(ch);
                m_extraCodes.emplace_back(std::move(code), 1);
            }
            text.remove_prefix(std::min(end + 1, text.size()));
        }
        std::sort(m_extraCodes.begin(), m_extraCodes.end());
        // Equal codes side by side become one with their count.
        std::size_t kept = 0;
        // The first `kept` items are finished and distinct. Sorted codes A, A, B become (A, 2),
        // (B, 1) with kept at 2, and the resize cuts off the rest.
        for (std::size_t k = 0; k < m_extraCodes.size(); ++k) {
            if (kept > 0 && m_extraCodes[kept - 1].first == m_extraCodes[k].first) {
                ++m_extraCodes[kept - 1].second;
            } else {
                // Without this check an item already in place would be moved onto itself, which
                // may leave its string empty.
                if (kept != k)
                    m_extraCodes[kept] = std::move(m_extraCodes[k]);
                ++kept;
            }
        }
        m_extraCodes.resize(kept);
    }
    const auto [head, tail] = codeAffixes(m_captions[static_cast<std::size_t>(tab)]);
    std::u16string code;
    code.append(head).append(hexByte(cell)).append(tail);
    const auto found = std::lower_bound(m_extraCodes.begin(), m_extraCodes.end(), code,
                                        [](const std::pair<std::u16string, int>& item, const std::u16string& key) {
                                            return item.first < key;
                                        });
    // lower_bound gives the first code not less than the one sought, which may be a different
    // code, hence the comparison.
    return found != m_extraCodes.end() && found->first == code ? found->second : 0;
}

void TableModel::setTables(std::u16string firstId, std::vector<FurtherTable> further)
{
    if (firstId == m_firstTableId && further == m_furtherTables)
        return;
    m_firstTableId = std::move(firstId);
    m_furtherTables = std::move(further);
    // A new first table id changes which codes specialOfCell matches, so observers get the same
    // notice as for changed codes.
    notify([&](TableObserver& o) { o.specialCodesChanged(); });
}

void TableModel::notifyOptionsChanged()
{
    notify([&](TableObserver& o) { o.optionsChanged(); });
}

namespace {

// The slots of the blocks a read fills, carved one after another out of large shared pieces of
// memory: a table of 32,768 full blocks would otherwise make as many separate allocations, each
// first touch of whose memory costs more than filling it. A piece lives while any block carved
// from it does; a block that grows or is copied takes memory of its own.
class SlotPiece {
public:
    // Pieces grow from 64 KiB to 8 MiB: a small table takes little, a large one mostly huge pages.
    static constexpr std::size_t kFirstBytes = 64 * 1024;
    static constexpr std::size_t kMostBytes = 8 * 1024 * 1024;

    explicit SlotPiece(std::size_t bytes)
        : m_memory(static_cast<std::byte*>(::operator new(bytes))), m_bytes(bytes)
    {
        adviseHugePages(m_memory, bytes);
    }
    ~SlotPiece() { ::operator delete(m_memory); }
    SlotPiece(const SlotPiece&) = delete;
    SlotPiece& operator=(const SlotPiece&) = delete;

    [[nodiscard]] std::size_t size() const { return m_bytes; }
    // Bytes carved out and not yet given back.
    [[nodiscard]] std::size_t live() const { return m_live.load(std::memory_order_relaxed); }
    // Lowers the count only. The room itself becomes usable again when clear() rewinds the whole
    // piece.
    void giveBack(std::size_t bytes) { m_live.fetch_sub(bytes, std::memory_order_relaxed); }
    // Allowed only when no block holds the piece any more, since the next carve hands out the same
    // memory again.
    void clear() { m_used = 0; }
    // Null when the piece has no room left.
    [[nodiscard]] void* carve(std::size_t bytes, std::size_t alignment)
    {
        // Rounds up to the next multiple of alignment, which must be a power of two: with 10 bytes
        // used and an alignment of 4, (10 + 3) & ~3 gives 12.
        const std::size_t start = (m_used + alignment - 1) & ~(alignment - 1);
        if (start + bytes > m_bytes)
            return nullptr;
        m_used = start + bytes;
        m_live.fetch_add(bytes, std::memory_order_relaxed);
        return m_memory + start;
    }
    [[nodiscard]] bool holds(const void* p) const
    {
        const auto* b = static_cast<const std::byte*>(p);
        return b >= m_memory && b < m_memory + m_bytes;
    }

private:
    std::byte* m_memory;
    std::size_t m_bytes;
    std::size_t m_used = 0;
    std::atomic<std::size_t> m_live{0};   // blocks may be freed on another thread
};

// Set by TGrid::fill while it sizes a block's slots: only then does an allocator carve.
thread_local std::shared_ptr<SlotPiece>* t_carvingFrom = nullptr;

// The allocator of a block's slot vector. It carves from a shared piece while t_carvingFrom is set
// and uses operator new otherwise. m_piece keeps the piece alive and has to travel with the
// memory, which is why it propagates on move and swap.
template <typename T>
class SlotAllocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    SlotAllocator() noexcept = default;
    template <typename U>
    SlotAllocator(const SlotAllocator<U>& other) noexcept : m_piece(other.m_piece)
    {
    }
    // A copied block takes memory of its own.
    [[nodiscard]] SlotAllocator select_on_container_copy_construction() const { return {}; }

    [[nodiscard]] T* allocate(std::size_t n)
    {
        if (t_carvingFrom != nullptr) {
            std::shared_ptr<SlotPiece>& piece = *t_carvingFrom;
            void* p = piece ? piece->carve(n * sizeof(T), alignof(T)) : nullptr;
            // A block of 256 slots of 8 bytes needs 2048 bytes, under this limit of 4096, so any
            // full block may open a new piece. A larger request falls through to operator new. The
            // limit also ensures that the carve from a fresh piece succeeds, as the smallest holds
            // 64 KiB.
            if (p == nullptr && n * sizeof(T) <= SlotPiece::kFirstBytes / 16) {
                // A piece no block holds any more is used again, its memory already there. The
                // next piece is twice what the blocks still in the last one hold: a large table
                // soon gets large pieces, a run of small tables keeps small ones.
                if (piece && piece.use_count() == 1) {
                    piece->clear();
                } else {
                    const std::size_t live = piece ? piece->live() : 0;
                    // With 50,000 bytes live, bit_ceil(100,000) gives 131,072; with none live the
                    // clamp gives 64 KiB. The old piece is only let go here and lives on through
                    // the blocks that share it.
                    piece = std::make_shared<SlotPiece>(
                        std::clamp(std::bit_ceil(2 * live), SlotPiece::kFirstBytes, SlotPiece::kMostBytes));
                }
                p = piece->carve(n * sizeof(T), alignof(T));
            }
            if (p != nullptr) {
                m_piece = piece;
                return static_cast<T*>(p);
            }
        }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        // The address decides, not m_piece alone: when a carved vector grows, its allocator still
        // holds the piece while the new memory comes from operator new, and either of the two may
        // be given back here.
        if (m_piece && m_piece->holds(p)) {
            m_piece->giveBack(n * sizeof(T));
            m_piece.reset();   // the piece goes with the last block carved from it
            return;
        }
        ::operator delete(p);
    }

    // Equal means that either allocator can free the other's memory. Two without a piece are
    // equal, as both use operator new.
    template <typename U>
    friend bool operator==(const SlotAllocator& a, const SlotAllocator<U>& b) noexcept
    {
        return a.m_piece == b.m_piece;
    }

private:
    template <typename U>
    friend class SlotAllocator;
    std::shared_ptr<SlotPiece> m_piece;   // the piece this container's memory was carved from, while it is
};

} // namespace

// Texts of up to two code units (almost every cell of a real table) live in their slot; longer
// ones in one buffer per block. Overwriting a long text leaves its old copy behind as garbage,
// and the buffer is compacted once garbage outweighs live text, so a write costs amortised
// O(its length) whatever the block holds.
struct TGrid::Store {
    // Two code units take the same four bytes as an offset into `text`, which keeps a slot at
    // eight bytes.
    static constexpr std::uint32_t kInline = 2;

    struct Slot {
        char16_t data[kInline] = {};   // the text itself, or its offset in `text`
        std::uint32_t length = 0;

        [[nodiscard]] std::uint32_t offset() const
        {
            // memcpy reads the number out of the character array without breaking the aliasing
            // rules.
            std::uint32_t value;
            std::memcpy(&value, data, sizeof value);
            return value;
        }
        void setOffset(std::uint32_t value) { std::memcpy(data, &value, sizeof value); }
    };
    static_assert(sizeof(Slot::data) == sizeof(std::uint32_t));

    std::array<std::uint64_t, 4> present{};   // bit c: cell c is defined
    std::vector<Slot, SlotAllocator<Slot>> slots;   // one per present cell, in cell order
    std::u16string text;                      // texts longer than kInline, with garbage
    std::size_t garbage = 0;                  // units of `text` no slot refers to

    // The upper bits of c choose the word and the lower six the bit: cell 65 is bit 1 of word 1.
    // Callers must have checked the range.
    [[nodiscard]] bool has(int c) const { return (present[c >> 6] >> (c & 63)) & 1U; }

    // The slot index of cell c: the number of present cells before it.
    [[nodiscard]] int rank(int c) const
    {
        // Blocks are mostly written in ascending cell order: past the last cell, the rank is the count.
        if (std::all_of(present.begin() + (c >> 6) + 1, present.end(), [](std::uint64_t w) { return w == 0; })
            && (present[c >> 6] >> (c & 63)) == 0)
            return static_cast<int>(slots.size());
        // With cells 3, 65 and 70 present, rank(70) counts one in word 0 and one below bit 6 of
        // word 1, giving 2. For an absent cell the result is the place where its slot belongs.
        int r = 0;
        for (int w = 0; w < (c >> 6); ++w)
            r += std::popcount(present[w]);
        const std::uint64_t below = (std::uint64_t{1} << (c & 63)) - 1;
        return r + std::popcount(present[c >> 6] & below);
    }

    // A short text is viewed inside the slot itself, so pass the slot stored in `slots`, not a
    // temporary. The view ends with the next write to the block.
    [[nodiscard]] std::u16string_view view(const Slot& slot) const
    {
        if (slot.length <= kInline)
            return {slot.data, slot.length};
        return {text.data() + slot.offset(), slot.length};
    }

    // Must run before the slot is overwritten or erased, because the length is needed to count the
    // garbage.
    void release(const Slot& slot)
    {
        if (slot.length > kInline)
            garbage += slot.length;
    }

    void compactIfWasteful()
    {
        // Buffers with little garbage are left alone. With 200 units, 90 of garbage stay (180 is
        // less than 200) while 100 trigger the copy.
        if (garbage < 64 || garbage * 2 < text.size())
            return;
        std::u16string live;
        live.reserve(text.size() - garbage);
        for (Slot& slot : slots) {
            if (slot.length <= kInline)
                continue;
            const auto offset = static_cast<std::uint32_t>(live.size());
            // Reads the old offset, so it must come before setOffset replaces it.
            live.append(text, slot.offset(), slot.length);
            slot.setOffset(offset);
        }
        text = std::move(live);
        garbage = 0;
    }
};

// Defaulted here and not in the class, because destroying or moving m_store needs the complete
// Store.
TGrid::TGrid() noexcept = default;
TGrid::~TGrid() = default;
TGrid::TGrid(TGrid&&) noexcept = default;
TGrid& TGrid::operator=(TGrid&&) noexcept = default;

// A deep copy: the two blocks share nothing afterwards, not even a carved piece.
TGrid::TGrid(const TGrid& other)
    : m_store(other.m_store ? std::make_unique<Store>(*other.m_store) : nullptr)
{
}

TGrid& TGrid::operator=(const TGrid& other)
{
    if (this != &other)
        m_store = other.m_store ? std::make_unique<Store>(*other.m_store) : nullptr;
    return *this;
}

namespace {
void checkCell(int c)
{
    if (c < 0 || c >= TGrid::kCells)
        throw std::out_of_range("cell number out of range");
}
} // namespace

// Gives an empty view both for an undefined cell and for one defined as empty; isDefined tells
// them apart. The view is valid until the block is next changed.
std::u16string_view TGrid::cell(int c) const
{
    checkCell(c);
    if (!m_store || !m_store->has(c))
        return {};
    return m_store->view(m_store->slots[static_cast<std::size_t>(m_store->rank(c))]);
}

// Empty text removes the definition altogether. To keep a cell defined with no text, use
// defineEmpty.
void TGrid::setCell(int c, std::u16string_view text)
{
    checkCell(c);
    if (text.empty()) {
        if (!m_store || !m_store->has(c))
            return;
        const auto k = static_cast<std::size_t>(m_store->rank(c));
        m_store->release(m_store->slots[k]);
        m_store->slots.erase(m_store->slots.begin() + static_cast<std::ptrdiff_t>(k));
        m_store->present[c >> 6] &= ~(std::uint64_t{1} << (c & 63));
        // A block without defined cells has no Store, so an emptied block costs as little as a new
        // one.
        if (m_store->slots.empty())
            m_store.reset();
        else
            m_store->compactIfWasteful();
        return;
    }
    put(c, text);
}

bool TGrid::isDefined(int c) const
{
    checkCell(c);
    return m_store && m_store->has(c);
}

void TGrid::defineEmpty(int c)
{
    checkCell(c);
    put(c, {});
}

// Carries over whether the cell is defined, too: a cell defined as empty stays so, and an
// undefined one undefines the target.
void TGrid::copyCell(int c, const TGrid& source, int from)
{
    if (source.isDefined(from))
        put(c, std::u16string(source.cell(from)));   // a copy: the source may be this block
    else
        setCell(c, {});
}

// Defines cell c with this text, even an empty one, and creates the Store on first use. The range
// check is left to the callers.
void TGrid::put(int c, std::u16string_view text)
{
    if (text.size() > UINT32_MAX)
        throw std::length_error("cell text too long");
    if (!m_store) {
        m_store = std::make_unique<Store>();
        m_store->slots.reserve(4);   // skips the smallest regrowths of the blocks being filled
    }
    Store& store = *m_store;

    // The new slot is completed before `slots` is touched, because a short text may be a view into
    // one of those slots, which the insert below could move.
    Store::Slot slot;
    slot.length = static_cast<std::uint32_t>(text.size());
    if (text.size() <= Store::kInline) {
        std::copy(text.begin(), text.end(), slot.data);
    } else {
        // The text may be a view of this very block (a cell copied onto another); appending it
        // to its own buffer could reallocate under it.
        const char16_t* base = store.text.data();
        if (text.data() >= base && text.data() < base + store.text.size()) {
            const std::u16string copy(text);
            slot.setOffset(static_cast<std::uint32_t>(store.text.size()));
            store.text += copy;
        } else {
            slot.setOffset(static_cast<std::uint32_t>(store.text.size()));
            store.text.append(text);
        }
    }

    const auto k = static_cast<std::size_t>(store.rank(c));
    if (store.has(c)) {
        store.release(store.slots[k]);
        store.slots[k] = slot;
    } else {
        store.present[c >> 6] |= std::uint64_t{1} << (c & 63);
        // Inserting at the rank keeps the slots in cell order, on which rank and presentCells
        // depend.
        store.slots.insert(store.slots.begin() + static_cast<std::ptrdiff_t>(k), slot);
    }
    store.compactIfWasteful();
}

// Defines in one go the cells whose bits are set. `texts` is indexed by cell number, and a set bit
// with an empty text defines an empty cell. A block that already has cells keeps those not named
// and takes the others one by one; an empty block gets a new Store of exactly the needed size.
void TGrid::fill(const std::array<std::uint64_t, 4>& defined, const std::array<std::u16string_view, kCells>& texts)
{
    if (m_store) {
        for (std::size_t w = 0; w < defined.size(); ++w) {
            // bits & (bits - 1) clears the lowest set bit and countr_zero names it: 0b1010 yields
            // cell 1, then cell 3.
            for (std::uint64_t bits = defined[w]; bits != 0; bits &= bits - 1)
                put(static_cast<int>(w * 64) + std::countr_zero(bits), texts[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))]);
        }
        return;
    }
    // The first pass only checks and counts, so that slots and text are each allocated once.
    std::size_t count = 0;
    std::size_t longUnits = 0;
    for (std::size_t w = 0; w < defined.size(); ++w) {
        for (std::uint64_t bits = defined[w]; bits != 0; bits &= bits - 1) {
            const std::u16string_view text = texts[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))];
            if (text.size() > UINT32_MAX)
                throw std::length_error("cell text too long");
            ++count;
            longUnits += text.size() > Store::kInline ? text.size() : 0;
        }
    }
    if (count == 0)
        return;
    auto store = std::make_unique<Store>();
    store->present = defined;
    // Kept between calls, so successive blocks filled on this thread carve from the same piece
    // until it is full.
    thread_local std::shared_ptr<SlotPiece> piece;
    t_carvingFrom = &piece;
    try {
        // The only allocation that may carve. The pointer is cleared on both ways out, or later
        // slot vectors on this thread would carve as well.
        store->slots.resize(count);
    } catch (...) {
        t_carvingFrom = nullptr;
        throw;
    }
    t_carvingFrom = nullptr;
    store->text.reserve(longUnits);
    std::size_t k = 0;
    for (std::size_t w = 0; w < defined.size(); ++w) {
        for (std::uint64_t bits = defined[w]; bits != 0; bits &= bits - 1) {
            const std::u16string_view text = texts[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))];
            Store::Slot& slot = store->slots[k++];
            slot.length = static_cast<std::uint32_t>(text.size());
            if (text.size() <= Store::kInline) {
                std::copy(text.begin(), text.end(), slot.data);
            } else {
                slot.setOffset(static_cast<std::uint32_t>(store->text.size()));
                store->text.append(text);
            }
        }
    }
    // Installed last, so an exception on the way leaves the block empty as it was.
    m_store = std::move(store);
}

// Fetches the first and the last byte, as the struct may span more than one cache line.
void TGrid::prefetchStore() const
{
    if (const Store* store = m_store.get()) {
        __builtin_prefetch(store);
        __builtin_prefetch(reinterpret_cast<const char*>(store) + sizeof(Store) - 1);
    }
}

// Has to read the Store to find the slot, so it pays off only when prefetchStore was called some
// time before. A cell out of range is ignored here and does not throw.
void TGrid::prefetchCell(int c) const
{
    const Store* store = m_store.get();
    if (store != nullptr && c >= 0 && c < kCells && store->has(c))
        __builtin_prefetch(store->slots.data() + store->rank(c));
}

int TGrid::cellCount() const
{
    return m_store ? static_cast<int>(m_store->slots.size()) : 0;
}

// Writes the defined cells in ascending order with their texts and returns their number; entries
// past it are left untouched. The k-th set bit belongs to slot k, so no rank is needed. The views
// last until the block is changed.
int TGrid::presentCells(std::array<std::uint8_t, kCells>& cells, std::array<std::u16string_view, kCells>& texts) const
{
    if (!m_store)
        return 0;
    std::size_t k = 0;
    for (int w = 0; w < 4; ++w) {
        for (std::uint64_t bits = m_store->present[static_cast<std::size_t>(w)]; bits != 0; bits &= bits - 1) {
            cells[k] = static_cast<std::uint8_t>(w * 64 + std::countr_zero(bits));
            texts[k] = m_store->view(m_store->slots[k]);
            ++k;
        }
    }
    return static_cast<int>(k);
}

std::array<std::uint64_t, 4> TGrid::presence() const
{
    return m_store ? m_store->present : std::array<std::uint64_t, 4>{};
}

// Counts a cell defined as empty as filled too, since it goes by the presence bits.
CellSet filledCells(const TGrid& grid)
{
    CellSet cells;
    const std::array<std::uint64_t, 4> words = grid.presence();
    for (std::size_t w = 0; w < words.size(); ++w) {
        for (std::uint64_t bits = words[w]; bits != 0; bits &= bits - 1)
            cells.set(w * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
    }
    return cells;
}

std::size_t TGrid::memoryBytes() const
{
    if (!m_store)
        return 0;
    // Slots carved from a shared piece count with their own size, not with the rest of the piece.
    const std::u16string& text = m_store->text;
    // Short strings live inside the std::u16string object itself.
    const std::size_t textHeap = text.capacity() > 7 ? (text.capacity() + 1) * sizeof(char16_t) : 0;
    return sizeof(Store) + m_store->slots.capacity() * sizeof(Store::Slot) + textHeap;
}

// Returns the first tab when several share the caption, and -1 when there is none.
int TableModel::findTab(std::u16string_view caption) const
{
    const auto it = std::find(m_captions.begin(), m_captions.end(), caption);
    return it == m_captions.end() ? -1 : static_cast<int>(it - m_captions.begin());
}

void TableModel::setCurrentTab(int t)
{
    // -1, no current tab, is accepted only while the table has no tabs.
    if (t < -1 || t >= tabCount() || (t == -1 && tabCount() > 0))
        throw std::out_of_range("no such tab");
    if (t == m_currentTab)
        return;
    m_currentTab = t;
    notify([&](TableObserver& o) { o.currentTabChanged(t); });
}

bool TableModel::isBlockTab(int t) const
{
    return t >= 0 && t < tabCount() && t != m_lexmoraTab && t != m_extraListTab;
}

// Subtracts the special tabs at or before t: with special tabs at 0 and 3, tab 4 holds block 2.
// The result means something only for a block tab.
int TableModel::GridOfTab(int t) const
{
    int g = t;
    if (m_lexmoraTab != -1 && m_lexmoraTab <= t)
        --g;
    if (m_extraListTab != -1 && m_extraListTab <= t)
        --g;
    return g;
}

// The inverse of GridOfTab. With special tabs at 0 and 3, block 2 moves to 3 past the first and to
// 4 past the second. Taken in the other order it would stop at 3, a special tab, so the lower
// index must come first.
int TableModel::TabOfGrid(int g) const
{
    int first = m_lexmoraTab;
    int second = m_extraListTab;
    if (first == -1 || (second != -1 && second < first))
        std::swap(first, second);
    // Now first is the lower present index (or -1), second the other.
    int t = g;
    for (int special : {first, second}) {
        if (special != -1 && t >= special)
            ++t;
    }
    return t;
}

// Sets the text of the line break list. Like the other text setters it notifies even when the text
// is the same.
void TableModel::setMemorazr(std::u16string text)
{
    m_lineBreaks = std::move(text);
    notifyTexts();
}

void TableModel::setMemookon(std::u16string text)
{
    m_terminators = std::move(text);
    notifyTexts();
}

void TableModel::setOtherMemo(std::u16string text)
{
    m_extraList = std::move(text);
    ++m_extraListVersion;
    notifyTexts();
}

void TableModel::setEmptyCellsRange(std::u16string first, std::u16string second)
{
    m_firstC = std::move(first);
    m_secondC = std::move(second);
    notifyTexts();
}

// Adds a block without a tab and tells no observer. The caller has to add a caption as well, as
// blocks and block tabs are matched by order.
int TableModel::AddGrid()
{
    m_grids.emplace_back();
    return static_cast<int>(m_grids.size()) - 1;
}

void TableModel::AddTabCaption(std::u16string caption)
{
    TArrayOfWideString one;
    one.push_back(std::move(caption));
    AppendTabs(std::move(one));
}

// Sends one notification for all the captions, so adding many tabs this way is cheaper than
// calling AddTabCaption for each.
void TableModel::AppendTabs(TArrayOfWideString captions)
{
    if (captions.empty())
        return;
    const int first = tabCount();
    if (m_captions.empty())
        m_captions = std::move(captions);
    else
        m_captions.insert(m_captions.end(), std::make_move_iterator(captions.begin()),
                          std::make_move_iterator(captions.end()));
    notify([&](TableObserver& o) { o.tabsAppended(first, tabCount() - first); });
    // Comes after the notification, so observers know the tabs before one of them becomes current.
    if (m_currentTab == -1)
        setCurrentTab(0);
}

// The index is set before the caption is added, so observers told of the new tab already find it
// marked as special. With addTab the caption goes to the end, so index must equal the tab count
// before the call.
void TableModel::SetLexmoraTab(bool addTab, int index)
{
    m_lexmoraTab = index;
    if (addTab)
        AddTabCaption(kLexmoraCaption);
}

void TableModel::SetExtraListTab(bool addTab, int index)
{
    m_extraListTab = index;
    if (addTab)
        AddTabCaption(kExtraListCaption);
}

// Clears the lists and the index but leaves the captions alone; a caption still standing there
// would from then on count as a block tab.
void TableModel::ResetLexmoraCodes()
{
    m_lexmoraTab = -1;
    m_lineBreaks.clear();
    m_terminators.clear();
    notifyTexts();
}

void TableModel::ResetExtraList()
{
    m_extraListTab = -1;
    m_firstC.clear();
    m_secondC.clear();
    m_extraList.clear();
    ++m_extraListVersion;
    notifyTexts();
}

void TableModel::ResetTable()
{
    if (m_captions.empty())
        return;
    m_captions.clear();
    m_currentTab = -1;
    // At this point the captions are gone, but the blocks and list texts still stand; the texts
    // are cleared after it with notices of their own.
    notify([&](TableObserver& o) { o.tabsCleared(); });
    m_grids.clear();
    m_grids.shrink_to_fit();
    ResetExtraList();
    ResetLexmoraCodes();
}

// Takes the tab out and returns its caption with its block or list texts, so that a caller can
// keep them.
TableModel::RemovedTab TableModel::removeTab(int t)
{
    if (t < 0 || t >= tabCount())
        throw std::out_of_range("no such tab");
    RemovedTab removed;
    removed.caption = std::move(m_captions[static_cast<std::size_t>(t)]);
    if (t == m_lexmoraTab) {
        // exchange leaves the member definitely empty, which a plain move does not promise.
        removed.lineBreaks = std::exchange(m_lineBreaks, {});
        removed.terminators = std::exchange(m_terminators, {});
        m_lexmoraTab = -1;
    } else if (t == m_extraListTab) {
        removed.extraList = std::exchange(m_extraList, {});
        ++m_extraListVersion;
        removed.firstC = std::exchange(m_firstC, {});
        removed.secondC = std::exchange(m_secondC, {});
        m_extraListTab = -1;
    } else {
        // Worked out while the special indices still describe the tabs before the removal.
        const int g = GridOfTab(t);
        removed.block = std::move(m_grids[static_cast<std::size_t>(g)]);
        RemoveBlock(g);
    }
    m_captions.erase(m_captions.begin() + t);
    // The index of a special tab that was itself removed is already -1 and so stays untouched.
    for (int* special : {&m_lexmoraTab, &m_extraListTab}) {
        if (*special > t)
            --*special;
    }
    // Removing the current tab selects the one before it, or the new first tab when it was the
    // first. Observers receive tabRemoved alone, without currentTabChanged.
    if (m_captions.empty())
        m_currentTab = -1;
    else if (m_currentTab == t)
        m_currentTab = std::max(t - 1, 0);
    else if (m_currentTab > t)
        --m_currentTab;
    notify([&](TableObserver& o) { o.tabRemoved(t); });
    return removed;
}

void TableModel::RemoveBlock(int g)
{
    m_grids.erase(m_grids.begin() + g);
}

void TableModel::renameTab(int t, std::u16string caption)
{
    // A block tab's caption supplies the code around each cell's byte, so a rename also changes
    // the codes of all its cells.
    if (!isBlockTab(t))
        throw std::invalid_argument("only a block tab can be renamed");
    m_captions[static_cast<std::size_t>(t)] = std::move(caption);
    notify([&](TableObserver& o) { o.tabRenamed(t); });
}

void TableModel::moveTab(int t, int d)
{
    if (t < 0 || t >= tabCount() || d < 0 || d >= tabCount())
        throw std::out_of_range("no such tab");
    if (t == d)
        return;
    const auto at = [this](int i) { return m_captions.begin() + i; };
    // Shifts the tabs in between by one: moving 0 to 2 in A B C D gives B C A D.
    if (t < d)
        std::rotate(at(t), at(t + 1), at(d + 1));
    else
        std::rotate(at(d), at(t), at(t + 1));
    MoveBlock(t, d);
    // The same tab stays current, only its number may change, so no currentTabChanged is sent.
    if (m_currentTab == t)
        m_currentTab = d;
    else if (t < d && m_currentTab > t && m_currentTab <= d)
        --m_currentTab;
    else if (t > d && m_currentTab >= d && m_currentTab < t)
        ++m_currentTab;
    notify([&](TableObserver& o) { o.tabMoved(t, d); });
}

// The special indices follow the move; a moved block goes to the place among the blocks that its
// new tab position gives, so blocks stay in the order of their tabs wherever the special tabs are.
void TableModel::MoveBlock(int t, int d)
{
    const bool block = t != m_lexmoraTab && t != m_extraListTab;
    // `from` needs the special indices before the move and `to` those after it. With a special tab
    // at 0, moving tab 1 to 0 gives 0 for both, so the blocks stay put although the tabs changed
    // places.
    const int from = block ? GridOfTab(t) : -1;
    for (int* special : {&m_lexmoraTab, &m_extraListTab}) {
        if (*special == -1)
            continue;
        if (*special == t)
            *special = d;
        else if (t < d && *special > t && *special <= d)
            --*special;
        else if (t > d && *special >= d && *special < t)
            ++*special;
    }
    // Moving a special tab leaves the order of the blocks among themselves unchanged.
    if (!block)
        return;
    const int to = GridOfTab(d);
    const auto at = [this](int i) { return m_grids.begin() + i; };
    if (from < to)
        std::rotate(at(from), at(from + 1), at(to + 1));
    else if (from > to)
        std::rotate(at(to), at(from), at(from + 1));
}

void TableModel::notifyTexts()
{
    notify([&](TableObserver& o) { o.specialTextsChanged(); });
}

} // namespace tabrix
