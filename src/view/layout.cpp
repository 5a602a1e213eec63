/*
 * Answers every question about the listing's columns from one table of edges and neighbours.
 * layoutOf finds a column's row, and walks through a layout start at firstColumn and follow
 * columnAfter. The last column names itself as its successor, so a walk to the end must stop at
 * isLastColumn.
 */
#include "view/layout.h"

namespace {

struct ColumnLayout {
    int left, right;     // screen columns
    int place;           // 0 for the first column of its layout
    ListingColumn after, before;
    bool last;
};

const ColumnLayout& layoutOf(ListingColumn column) {
    using enum ListingColumn;
    // Indexed by the enum's value, so the rows must keep the order of ListingColumn: Brief2 is 3
    // and takes the fourth row.
    static const ColumnLayout table[] = {
        {1, 40, 0, Full2, Full1, false},      // Full1
        {41, 80, 1, Full2, Full1, true},      // Full2
        {1, 27, 0, Brief2, Brief1, false},    // Brief1
        {28, 57, 1, Brief3, Brief1, false},   // Brief2
        {58, 80, 2, Brief3, Brief2, true},    // Brief3
    };
    return table[static_cast<int>(column)];
}

}  // namespace

WindowRect columnRect(ListingColumn column) {
    const ColumnLayout& layout = layoutOf(column);
    return {layout.left, ListingTop, layout.right, ListingBottom};
}

ListingColumn firstColumn(DisplayMode mode) {
    return mode == DisplayMode::Full ? ListingColumn::Full1 : ListingColumn::Brief1;
}

int32_t entriesPerPage(DisplayMode mode) {
    // Counts the first column; the loop adds one for each column that has a successor, 16 + 16 +
    // 16 in the brief layout.
    int32_t entries = RowsPerColumn;
    for (ListingColumn column = firstColumn(mode); !isLastColumn(column); column = columnAfter(column))
        entries += RowsPerColumn;
    return entries;
}

bool isFirstColumn(ListingColumn column) { return layoutOf(column).place == 0; }
bool isLastColumn(ListingColumn column) { return layoutOf(column).last; }
ListingColumn columnAfter(ListingColumn column) { return layoutOf(column).after; }
ListingColumn columnBefore(ListingColumn column) { return layoutOf(column).before; }

ListingColumn columnOfOffset(DisplayMode mode, int32_t offset) {
    ListingColumn column = firstColumn(mode);
    // Offset 35 in the brief layout goes 35, 19, 3: two steps, to Brief3. A larger offset than the
    // page holds stays in the last column.
    for (int32_t rest = offset; rest >= RowsPerColumn && !isLastColumn(column); rest -= RowsPerColumn)
        column = columnAfter(column);
    return column;
}

ListingColumn matchingColumn(ListingColumn column, DisplayMode target) {
    ListingColumn first = firstColumn(target);
    return isFirstColumn(column) ? first : columnAfter(first);
}
