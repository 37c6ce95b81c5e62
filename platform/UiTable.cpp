// Tables: rows of typed cells (whole numbers, real numbers, texts) under a header of
// columns from the resource file. The cells live in our own model; the view reads them from
// there through an item model, so that a table of many rows costs no widget item per cell and
// a call over a range of cells or rows tells the view once. An edit by the user is checked
// against the cell's type and range and raises EVENT_COMMIT once the editor has closed, so
// that the callback may rebuild the whole table.

#include "platform/UiInternal.h"
#include "platform/UiTesting.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QJsonArray>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>

#include <cfloat>
#include <climits>
#include <cmath>

namespace tvui {

namespace {

// One cell of the table: its kind (numeric or string), its numeric data type, how it is shown
// (precision) and checked (min, max, checkRange, maxLength), and its value. A numeric cell uses
// number and a string cell uses text. The defaults give an integer numeric cell over
// INT_MIN..INT_MAX that brings typed values into range; MakeCell replaces that range with the one
// DataTypeRange gives.
struct Cell {
    int cellType = VAL_CELL_NUMERIC;
    int dataType = VAL_INTEGER;
    int precision = 2;
    double min = INT_MIN, max = INT_MAX;
    // One of VAL_IGNORE, VAL_NOTIFY or VAL_COERCE, as SetCell accepts. InRange applies it to typed
    // input, but a value set in code is clamped only under VAL_COERCE.
    int checkRange = VAL_COERCE;
    // SetCell accepts -1 here. Parse, SetCell and the editor all read a negative length as
    // VAL_TABLE_MAX_STRING.
    int maxLength = VAL_TABLE_MAX_STRING;
    double number = 0;
    QString text;
};

// A column's header label and width. A width of 0 leaves the view's own width, because WireTable
// sets only widths above 0. The prototype is copied into every row that InsertTableRows adds.
struct Column {
    QString label;
    int width = 0;
    Cell prototype;  // what a new row's cell of the column is
};

// rows[r][k] holds the cell at row r and column k, both counted from 0. Every row that
// InsertTableRows builds has one cell per column, which At and CellIndex rely on when they test a
// column against columns.size() before indexing a row.
struct TableState {
    std::vector<Column> columns;
    std::vector<std::vector<Cell>> rows;
};

TableState &Table(Control &c)
{
    return TypeState<TableState>(c);
}

// Null when the control has no widget or its widget is not a QTableView, so every caller tests the
// result before using it.
QTableView *Widget(Control &c)
{
    return qobject_cast<QTableView *>(c.widget.data());
}

// The data types that ATTR_DATA_TYPE accepts for a numeric cell.
bool NumericType(int t)
{
    return t == VAL_INTEGER || t == VAL_UNSIGNED_INTEGER || t == VAL_FLOAT || t == VAL_DOUBLE;
}

// The kind "string" gives a string cell. The kind "double" gives a double cell, and every other
// kind gives an integer cell. Numeric cells take their min and max from DataTypeRange; precision,
// checkRange and maxLength keep the Cell defaults until the caller overrides them.
Cell MakeCell(const QString &kind)
{
    Cell cell;
    if (kind == QLatin1String("string")) {
        cell.cellType = VAL_CELL_STRING;
        cell.dataType = VAL_STRING;
    } else {
        cell.dataType = kind == QLatin1String("double") ? VAL_DOUBLE : VAL_INTEGER;
        DataTypeRange(cell.dataType, &cell.min, &cell.max);
    }
    return cell;
}

// Text is shown as it is. Float and double values use precision decimals, so 3.14159 at precision
// 2 shows "3.14". Every other data type shows the whole number that WholeOf gives.
QString Shown(const Cell &cell)
{
    if (cell.cellType == VAL_CELL_STRING)
        return cell.text;
    if (cell.dataType == VAL_FLOAT || cell.dataType == VAL_DOUBLE)
        return QString::number(cell.number, 'f', cell.precision);
    return QString::number(tv_ui_detail::WholeOf(cell.number));
}

// A value into the cell's range by its range rule: kept, refused (false) or brought in.
bool InRange(const Cell &cell, double &v)
{
    // The range counts as unordered when min is above max, for example after ATTR_MIN_VALUE is set
    // past the max.
    if (!(cell.min <= cell.max))
        return true;  // an unordered range checks nothing
    // With min 0 and max 10 and a typed 12: VAL_IGNORE keeps 12, VAL_NOTIFY refuses it, and
    // VAL_COERCE makes it 10.
    if (v >= cell.min && v <= cell.max)
        return true;
    if (cell.checkRange == VAL_IGNORE)
        return true;
    if (cell.checkRange == VAL_NOTIFY)
        return false;
    // Any rule other than VAL_IGNORE and VAL_NOTIFY reaches this clamp.
    v = std::clamp(v, cell.min, cell.max);
    return true;
}

// What the view shows: the cells of the control's table, read where they are kept.
class TableModel : public QAbstractTableModel {
public:
    // The model keeps only the panel and control handles. Every read finds the control again
    // through FindCtrl, so a control that is gone gives an empty model rather than a stale
    // pointer.
    TableModel(QObject *parent, int panel, int id)
        : QAbstractTableModel(parent), panel(panel), id(id)
    {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        const TableState *t = State();
        // The table is flat: a valid parent has no children, and a missing control gives 0 rows.
        return parent.isValid() || !t ? 0 : static_cast<int>(t->rows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        const TableState *t = State();
        return parent.isValid() || !t ? 0 : static_cast<int>(t->columns.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const Cell *cell = At(index);
        if (!cell)
            return {};
        // The display and edit roles give the same formatted text, so the editor opens on exactly
        // what the cell shows. Strings align left and numbers align right.
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return Shown(*cell);
        case Qt::TextAlignmentRole:
            return static_cast<int>(cell->cellType == VAL_CELL_STRING
                                        ? (Qt::AlignLeft | Qt::AlignVCenter)
                                        : (Qt::AlignRight | Qt::AlignVCenter));
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        const TableState *t = State();
        // Only horizontal display headers come from the column labels. Every other request goes to
        // the base class; CreateTable hides the vertical header.
        if (t && orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
            && section < static_cast<int>(t->columns.size()))
            return t->columns[section].label;
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Every stored cell is editable. The delegate, not the flags, decides whether a typed
        // value is kept.
        if (!At(index))
            return Qt::NoItemFlags;
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
    }

    // The rows first to last (from 0) come or go: before and after the cells change.
    void BeginInsert(int first, int last)
    {
        // notices counts each insert, removal and data change told to the view.
        // TableViewNoticesForTesting reads it to check that a call over many rows tells the view
        // once. Header changes and resets are not counted.
        ++notices;
        // The begin and end calls must bracket the change to rows: BeginInsert before the vector
        // insert and EndInsert after it. Otherwise the view would read a row count that does not
        // match its notice.
        beginInsertRows(QModelIndex(), first, last);
    }
    void EndInsert() { endInsertRows(); }
    void BeginRemove(int first, int last)
    {
        ++notices;
        beginRemoveRows(QModelIndex(), first, last);
    }
    void EndRemove() { endRemoveRows(); }
    // The cells of rows r0..r1 and columns c0..c1 (from 0) show something else.
    void Changed(int r0, int c0, int r1, int c1)
    {
        ++notices;
        emit dataChanged(index(r0, c0), index(r1, c1));
    }
    long long Notices() const { return notices; }
    void HeaderChanged(int column) { emit headerDataChanged(Qt::Horizontal, column, column); }
    // An empty reset makes the view read the row count, the column count and the headers again
    // from the stored state.
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }

    // Null for an invalid index or one beyond the current rows or columns. The pointer points into
    // rows, so it stays valid only until rows are inserted or erased.
    const Cell *At(const QModelIndex &index) const
    {
        const TableState *t = State();
        if (!t || !index.isValid() || index.row() >= static_cast<int>(t->rows.size())
            || index.column() >= static_cast<int>(t->columns.size()))
            return nullptr;
        return &t->rows[index.row()][index.column()];
    }

private:
    const TableState *State() const
    {
        Control *c = FindCtrl(panel, id);
        return c ? &Table(*c) : nullptr;
    }
    int panel, id;
    long long notices = 0;
};

// The cast assumes that the view's model is the TableModel set in CreateTable.
TableModel *Model(Control &c)
{
    QTableView *w = Widget(c);
    return w ? static_cast<TableModel *>(w->model()) : nullptr;
}

// The view shows the cells of rows r0..r1 and columns c0..c1 (from 0) anew.
void ShowCells(Control &c, int r0, int c0, int r1, int c1)
{
    if (TableModel *m = Model(c))
        m->Changed(r0, c0, r1, c1);
}

void ShowCell(Control &c, int row, int column)
{
    ShowCells(c, row, column, row, column);
}

// Reads what the user typed into the cell; false when it is no value of the cell's kind or
// falls outside a range that refuses it.
bool Parse(const Cell &cell, const QString &typed, Cell &out)
{
    // out starts as a copy of the cell, so only text or number can differ from it. Numbers are
    // parsed from the trimmed text and must be finite. They must be whole for every type other
    // than float and double, and then pass the range rule before CoerceToType.
    out = cell;
    if (cell.cellType == VAL_CELL_STRING) {
        out.text = typed.left(cell.maxLength < 0 ? VAL_TABLE_MAX_STRING : cell.maxLength);
        return true;
    }
    bool ok = false;
    double v = typed.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    if (cell.dataType != VAL_FLOAT && cell.dataType != VAL_DOUBLE) {
        // Only the value must be whole, not the text: an integer cell takes "4.0" as 4 and refuses
        // "2.5".
        if (v != std::trunc(v))
            return false;
    }
    if (!InRange(cell, v))
        return false;
    out.number = CoerceToType(cell.dataType, v);
    return true;
}

class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(QObject *parent, int panel, int id)
        : QStyledItemDelegate(parent), panel(panel), id(id)
    {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        // The frameless editor fits inside the cell. A string cell's editor caps typing at
        // maxLength. A numeric cell's editor aligns right, like the shown value.
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        if (const Cell *cell = At(index)) {
            if (cell->cellType == VAL_CELL_STRING)
                edit->setMaxLength(cell->maxLength < 0 ? VAL_TABLE_MAX_STRING : cell->maxLength);
            else
                edit->setAlignment(Qt::AlignRight);
        }
        return edit;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (const Cell *cell = At(index))
            static_cast<QLineEdit *>(editor)->setText(Shown(*cell));
    }

    void setModelData(QWidget *editor, QAbstractItemModel *,
                      const QModelIndex &index) const override
    {
        // The model argument is not used. The parsed cell is written straight into TableState, and
        // the view is told through ShowCell.
        Control *c = FindCtrl(panel, id);
        const Cell *cell = At(index);
        if (!c || !cell)
            return;
        Cell parsed;
        if (!Parse(*cell, static_cast<QLineEdit *>(editor)->text(), parsed)) {
            ShowCell(*c, index.row(), index.column());  // refused: the old value stays
            return;
        }
        // Only the field of the cell's kind is compared. Retyping 5 as "5.0" in an integer cell
        // stores 5 again and repaints it, but raises no event.
        const bool changed = parsed.cellType == VAL_CELL_STRING ? parsed.text != cell->text
                                                                : parsed.number != cell->number;
        // The new value is stored before the event is queued, so the callback reads it.
        Table(*c).rows[index.row()][index.column()] = parsed;
        ShowCell(*c, index.row(), index.column());
        if (!changed)
            return;
        // After the editor has gone, so that the callback may delete and rebuild rows.
        const int p = panel, ctrl = id, row = index.row() + 1, column = index.column() + 1;
        // The lambda captures handles only, because c and index may be stale by the time it runs.
        // It calls back only if the control still exists and LoopEventsAllowed allows it for the
        // panel.
        QMetaObject::invokeMethod(
            c->widget,
            [p, ctrl, row, column] {
                if (FindCtrl(p, ctrl) && LoopEventsAllowed(p))
                    CallCtrl(p, ctrl, EVENT_COMMIT, row, column);
            },
            Qt::QueuedConnection);
    }

private:
    // The same lookup chain as the model. It gives null once the control, the view or the model is
    // gone.
    const Cell *At(const QModelIndex &index) const
    {
        Control *c = FindCtrl(panel, id);
        const TableModel *model = c ? Model(*c) : nullptr;
        return model ? model->At(index) : nullptr;
    }
    int panel, id;
};

void ReadTable(Control &c, const QJsonObject &json)
{
    TableState &t = Table(c);
    // Appends one column for each entry of "columns"; rows start empty. A missing width gives 0
    // and a missing precision gives 2, clamped to 0..15, so 20 becomes 15. maxlen defaults to
    // VAL_TABLE_MAX_STRING and is clamped to 0..VAL_TABLE_MAX_STRING, so a resource cannot give
    // -1.
    for (const QJsonValue &v : json.value(QLatin1String("columns")).toArray()) {
        const QJsonObject col = v.toObject();
        Column column;
        column.label = col.value(QLatin1String("label")).toString();
        column.width = JsonInt(col.value(QLatin1String("width")), 0);
        column.prototype = MakeCell(col.value(QLatin1String("type")).toString());
        column.prototype.precision =
            std::clamp(JsonInt(col.value(QLatin1String("precision")), 2), 0, 15);
        column.prototype.maxLength =
            std::clamp(JsonInt(col.value(QLatin1String("maxlen")), VAL_TABLE_MAX_STRING), 0,
                       VAL_TABLE_MAX_STRING);
        t.columns.push_back(column);
    }
}

QWidget *CreateTable(Control &c, QWidget *parent)
{
    auto *w = new QTableView(parent);
    // The model and delegate are parented to the view, so they are deleted with it. Both find the
    // control by its handles.
    w->setModel(new TableModel(w, c.panel, c.id));
    w->verticalHeader()->hide();
    // Rows are the font height plus 6 pixels tall. With AnyKeyPressed, typing on a selected cell
    // starts an edit.
    w->verticalHeader()->setDefaultSectionSize(w->fontMetrics().height() + 6);
    w->horizontalHeader()->setHighlightSections(false);
    w->setAlternatingRowColors(true);
    w->setSelectionMode(QAbstractItemView::SingleSelection);
    w->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                       | QAbstractItemView::AnyKeyPressed);
    w->setItemDelegate(new CellDelegate(w, c.panel, c.id));
    return w;
}

// Once the control is found by its handle, the view learns the columns (and any rows) from the
// model, and the columns take their widths.
void WireTable(Control &c, QWidget *)
{
    TableModel *m = Model(c);
    QTableView *w = Widget(c);
    if (!m || !w)
        return;
    // The reset comes first, so the view knows the columns when their widths are set.
    m->Reset();
    const TableState &t = Table(c);
    for (size_t i = 0; i < t.columns.size(); ++i)
        if (t.columns[i].width > 0)
            w->setColumnWidth(static_cast<int>(i), t.columns[i].width);
}

// The whole part given by WholeOf, cast to int.
int Int(const UiValue &v)
{
    return static_cast<int>(tv_ui_detail::WholeOf(v.number));
}

// Applies one attribute to one cell and returns 0 or a negative error. ATTR_CTRL_VAL needs a Text
// value for a string cell and a Number value for a numeric cell. Every other attribute needs a
// Number value.
int SetCell(Cell &cell, int attribute, const UiValue &v)
{
    if (attribute == ATTR_CTRL_VAL) {
        if (cell.cellType == VAL_CELL_STRING) {
            if (v.kind != UiValue::Text)
                return UIEWrongType;
            const int limit = cell.maxLength < 0 ? VAL_TABLE_MAX_STRING : cell.maxLength;
            // The text is converted with FromLocal and then cut to the length limit.
            cell.text = FromLocal(v.text).left(limit);
            return 0;
        }
        if (v.kind != UiValue::Number)
            return UIEWrongType;
        double n = v.number;
        if (!std::isfinite(n))
            return UIEBadAttributeValue;
        // Values set in code are kept, or brought into a coercing range.
        if (cell.checkRange == VAL_COERCE && cell.min <= cell.max)
            n = std::clamp(n, cell.min, cell.max);
        cell.number = CoerceToType(cell.dataType, n);
        return 0;
    }
    if (v.kind != UiValue::Number)
        return UIEWrongType;
    const int n = Int(v);
    switch (attribute) {
    case ATTR_CELL_TYPE:
        if (n != VAL_CELL_NUMERIC && n != VAL_CELL_STRING)
            return UIEBadAttributeValue;
        // A change of kind starts from MakeCell. That empties the value and resets the data type
        // and range to those of a string or integer cell, keeping only precision, checkRange and
        // maxLength. Setting the same kind changes nothing.
        if (n != cell.cellType) {
            Cell fresh =
                MakeCell(n == VAL_CELL_STRING ? QStringLiteral("string") : QStringLiteral("int"));
            fresh.precision = cell.precision;
            fresh.checkRange = cell.checkRange;
            fresh.maxLength = cell.maxLength;
            cell = fresh;
        }
        return 0;
    case ATTR_DATA_TYPE:
        // A string cell accepts only VAL_STRING, and that changes nothing.
        if (cell.cellType == VAL_CELL_STRING)
            return n == VAL_STRING ? 0 : UIEBadAttributeValue;
        if (!NumericType(n))
            return UIEBadAttributeValue;
        // A new data type resets the range to that type's range and converts the current number
        // with CoerceToType.
        if (n != cell.dataType) {
            cell.dataType = n;
            DataTypeRange(n, &cell.min, &cell.max);
            cell.number = CoerceToType(n, cell.number);
        }
        return 0;
    case ATTR_PRECISION:
        // 15 is the same cap that ReadTable applies.
        if (n < 0 || n > 15)
            return UIEBadAttributeValue;
        cell.precision = n;
        return 0;
    case ATTR_MIN_VALUE:
    case ATTR_MAX_VALUE: {
        if (cell.cellType == VAL_CELL_STRING)
            return UIEWrongType;
        if (!std::isfinite(v.number))
            return UIEBadAttributeValue;
        // A bound beyond the data type's range stands for the end of that range.
        double lo, hi;
        DataTypeRange(cell.dataType, &lo, &hi);
        double bound = std::clamp(v.number, lo, hi);
        // Integer bounds are cut to whole numbers, so a min of 2.9 becomes 2. The bounds are not
        // checked against each other.
        if (cell.dataType != VAL_FLOAT && cell.dataType != VAL_DOUBLE)
            bound = std::trunc(bound);
        (attribute == ATTR_MIN_VALUE ? cell.min : cell.max) = bound;
        return 0;
    }
    case ATTR_CHECK_RANGE:
        if (n != VAL_IGNORE && n != VAL_NOTIFY && n != VAL_COERCE)
            return UIEBadAttributeValue;
        cell.checkRange = n;
        return 0;
    case ATTR_MAX_ENTRY_LENGTH:
        // -1 is accepted and means the full VAL_TABLE_MAX_STRING.
        if (n < -1 || n > VAL_TABLE_MAX_STRING)
            return UIEBadAttributeValue;
        cell.maxLength = n;
        return 0;
    default:
        return UIEInvalidAttribute;
    }
}

int GetCell(const Cell &cell, int attribute, UiValue &v)
{
    switch (attribute) {
    case ATTR_CTRL_VAL:
        // The value is text through ToLocal or a number, by the cell's kind. Every other attribute
        // reads back exactly what is stored, including a maxLength of -1.
        v = cell.cellType == VAL_CELL_STRING ? UiValue::Of(ToLocal(cell.text))
                                             : UiValue::Of(cell.number);
        return 0;
    case ATTR_CELL_TYPE:
        v = UiValue::Of(cell.cellType);
        return 0;
    case ATTR_DATA_TYPE:
        v = UiValue::Of(cell.dataType);
        return 0;
    case ATTR_PRECISION:
        v = UiValue::Of(cell.precision);
        return 0;
    case ATTR_MIN_VALUE:
        v = UiValue::Of(cell.min);
        return 0;
    case ATTR_MAX_VALUE:
        v = UiValue::Of(cell.max);
        return 0;
    case ATTR_CHECK_RANGE:
        v = UiValue::Of(cell.checkRange);
        return 0;
    case ATTR_MAX_ENTRY_LENGTH:
        v = UiValue::Of(cell.maxLength);
        return 0;
    default:
        return UIEInvalidAttribute;
    }
}

}  // namespace

void RegisterTableControlType()
{
    // ReadTable fills the columns from the resource, CreateTable builds the view with its model
    // and delegate, and WireTable resets the model and applies the widths.
    RegisterControlType({.name = QStringLiteral("table"),
                         .style = CTRL_TABLE,
                         .read = ReadTable,
                         .create = CreateTable,
                         .wire = WireTable});
}

}  // namespace tvui

using namespace tvui;

namespace {
// The 0-based row and column of a cell, or false when there is no such cell.
bool CellIndex(Control &c, Point cell, int *row, int *column)
{
    // The point is x = column and y = row, both from 1: MakePoint(2, 3) gives row 2 and column 1,
    // counted from 0.
    TableState &t = Table(c);
    *row = cell.y - 1;
    *column = cell.x - 1;
    return *row >= 0 && *row < static_cast<int>(t.rows.size()) && *column >= 0
           && *column < static_cast<int>(t.columns.size());
}

// The table and the 0-based row and column of the cell a call names: 0, or the error the call
// reports (UIEIndexOutOfRange where the table has no such cell).
int FindTableCell(int panel, int control, Point cell, Control **c, int *row, int *column)
{
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_TABLE, c); rc < 0)
        return rc;
    return CellIndex(**c, cell, row, column) ? 0 : UIEIndexOutOfRange;
}
}  // namespace

int InsertTableRows(int panel, int control, int index, int count, int cellType)
{
    Control *c;
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_TABLE, &c); rc < 0)
        return rc;
    TableState &t = Table(*c);
    const int rows = static_cast<int>(t.rows.size());
    // -1 and rows + 1 both append. With 3 rows, index may be 1 to 4.
    if (index == -1)
        index = rows + 1;
    if (index < 1 || index > rows + 1)
        return UIEIndexOutOfRange;
    if (count < 0)
        return UIEBadAttributeValue;
    if (cellType != VAL_USE_MASTER_CELL_TYPE && cellType != VAL_CELL_NUMERIC
        && cellType != VAL_CELL_STRING)
        return UIEBadAttributeValue;
    // Each new row copies the column prototypes. A cellType other than VAL_USE_MASTER_CELL_TYPE
    // converts every cell of another kind through SetCell, which resets its value and range.
    std::vector<Cell> row;
    for (const Column &col : t.columns) {
        Cell cell = col.prototype;
        if (cellType != VAL_USE_MASTER_CELL_TYPE && cellType != cell.cellType)
            SetCell(cell, ATTR_CELL_TYPE, UiValue::Of(cellType));
        row.push_back(cell);
    }
    if (count == 0)
        return 0;
    // The view hears of the rows once, however many they are.
    TableModel *m = Model(*c);
    // The model counts from 0: index 2 with count 3 announces rows 1 to 3.
    if (m)
        m->BeginInsert(index - 1, index - 1 + count - 1);
    t.rows.insert(t.rows.begin() + (index - 1), static_cast<size_t>(count), row);
    if (m)
        m->EndInsert();
    return 0;
}

int DeleteTableRows(int panel, int control, int index, int count)
{
    Control *c;
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_TABLE, &c); rc < 0)
        return rc;
    TableState &t = Table(*c);
    const int rows = static_cast<int>(t.rows.size());
    if (rows == 0 && index == 1 && count == -1)
        return 0;  // "all rows" of an empty table
    // An empty table refuses every index except the all-rows case above.
    if (index < 1 || index > rows)
        return UIEIndexOutOfRange;
    // -1, or a count beyond the end, deletes through the last row: with 5 rows, index 4 and count
    // 10 delete 2 rows. Any other negative count, such as -2, is refused below.
    if (count == -1 || count > rows - (index - 1))
        count = rows - (index - 1);
    if (count < 0)
        return UIEBadAttributeValue;
    if (count == 0)
        return 0;
    TableModel *m = Model(*c);
    if (m)
        m->BeginRemove(index - 1, index - 1 + count - 1);
    t.rows.erase(t.rows.begin() + (index - 1), t.rows.begin() + (index - 1 + count));
    if (m)
        m->EndRemove();
    return 0;
}

int GetNumTableRows(int panel, int control, int *rows)
{
    // The counts come from the stored state, not from the view.
    return ReadCtrlOfStyle(panel, control, {CTRL_TABLE}, rows,
                           [](Control &c) { return static_cast<int>(Table(c).rows.size()); });
}

int GetNumTableColumns(int panel, int control, int *columns)
{
    return ReadCtrlOfStyle(panel, control, {CTRL_TABLE}, columns,
                           [](Control &c) { return static_cast<int>(Table(c).columns.size()); });
}

int SetTableCellValue(int panel, int control, Point cell, const UiValue &value)
{
    // Rect takes the top row first, then the left column, so the point's y comes before its x. A
    // single cell goes through the range path, with the same checks and one notice.
    return SetTableCellRangeAttributeValue(panel, control, Rect{cell.y, cell.x, 1, 1},
                                           ATTR_CTRL_VAL, value);
}

int GetTableCellValue(int panel, int control, Point cell, UiValue &value)
{
    return GetTableCellAttributeValue(panel, control, cell, ATTR_CTRL_VAL, value);
}

namespace {
// Sets the attribute of every cell of the range, the value of cell i (row by row from the top
// left, from 0) taken from valueAt(i) (a value of no kind leaves its cell as it is when
// noneLeavesCell): every cell takes its setting, or none does. The view hears of the range once.
template <typename ValueAt>
int SetRangeAttribute(int panel, int control, Rect range, int attribute, ValueAt valueAt,
                      bool noneLeavesCell)
{
    Control *c;
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_TABLE, &c); rc < 0)
        return rc;
    TableState &t = Table(*c);
    // An empty range is refused before any corner is checked.
    if (range.height < 1 || range.width < 1)
        return UIEBadAttributeValue;
    // The sums are done in long long so that left + width - 1 cannot overflow an int: left INT_MAX
    // with width 2 is out of range.
    const long long right = static_cast<long long>(range.left) + range.width - 1;
    const long long bottom = static_cast<long long>(range.top) + range.height - 1;
    if (right > INT_MAX || bottom > INT_MAX)
        return UIEIndexOutOfRange;
    int r0, c0, r1, c1;
    // The range is a rectangle, so it lies inside the table whenever both its top-left and
    // bottom-right corners name cells.
    if (!CellIndex(*c, MakePoint(range.left, range.top), &r0, &c0)
        || !CellIndex(*c, MakePoint(static_cast<int>(right), static_cast<int>(bottom)), &r1, &c1))
        return UIEIndexOutOfRange;
    const std::size_t width = static_cast<std::size_t>(c1 - c0 + 1);
    // Copies of the cells take the new setting first. An error returns before the table is
    // touched, which is what lets every cell change or none.
    std::vector<Cell> changed;
    changed.reserve(static_cast<std::size_t>(r1 - r0 + 1) * width);
    std::size_t i = 0;
    for (int r = r0; r <= r1; ++r)
        for (int k = c0; k <= c1; ++k, ++i) {
            changed.push_back(t.rows[r][k]);
            const UiValue &value = valueAt(i);
            if (value.kind == UiValue::None && noneLeavesCell)
                continue;  // this cell keeps its setting
            if (int rc = SetCell(changed.back(), attribute, value); rc < 0)
                return rc;
        }
    // The second pass moves the finished copies into the table in the same row-by-row order.
    i = 0;
    for (int r = r0; r <= r1; ++r)
        for (int k = c0; k <= c1; ++k)
            t.rows[r][k] = std::move(changed[i++]);
    // The view gets one change notice for the whole rectangle.
    ShowCells(*c, r0, c0, r1, c1);
    return 0;
}
}  // namespace

int SetTableCellRangeAttributeValue(int panel, int control, Rect range, int attribute,
                                    const UiValue &value)
{
    // Every cell takes the same value, and a value of no kind is not skipped. SetCell refuses it
    // with UIEWrongType.
    return SetRangeAttribute(
        panel, control, range, attribute,
        [&value](std::size_t) -> const UiValue & { return value; }, false);
}

int SetTableCellRangeAttributeValues(int panel, int control, Rect range, int attribute,
                                     const std::vector<UiValue> &values)
{
    // A 2 by 3 range needs exactly 6 values. The count is checked before the table is looked up.
    if (range.height < 1 || range.width < 1
        || static_cast<long long>(range.height) * range.width
               != static_cast<long long>(values.size()))
        return UIEBadAttributeValue;
    return SetRangeAttribute(
        panel, control, range, attribute,
        [&values](std::size_t i) -> const UiValue & { return values[i]; }, true);
}

int GetTableCellAttributeValue(int panel, int control, Point cell, int attribute, UiValue &value)
{
    Control *c;
    int r, k;
    if (int rc = FindTableCell(panel, control, cell, &c, &r, &k); rc < 0)
        return rc;
    // r and k are the 0-based indices that FindTableCell checked.
    return GetCell(Table(*c).rows[r][k], attribute, value);
}

namespace {
// The table for a call that names one of its columns (numbered from 1): 0 with *c set, or
// the error the call reports.
int FindColumn(int panel, int control, int column, Control **c)
{
    // Column numbers run from 1 to the column count, as callers pass them. The caller subtracts 1.
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_TABLE, c); rc < 0)
        return rc;
    if (column < 1 || column > static_cast<int>(Table(**c).columns.size()))
        return UIEIndexOutOfRange;
    return 0;
}
}  // namespace

int SetTableColumnAttributeValue(int panel, int control, int column, int attribute,
                                 const UiValue &value)
{
    Control *c;
    if (int rc = FindColumn(panel, control, column, &c); rc < 0)
        return rc;
    TableState &t = Table(*c);
    Column &col = t.columns[column - 1];
    QTableView *w = Widget(*c);
    switch (attribute) {
    case ATTR_COLUMN_WIDTH: {
        if (value.kind != UiValue::Number)
            return UIEWrongType;
        const int n = Int(value);
        // The width is limited to 0..32767 pixels. It is stored for WireTable and for reads
        // without a view, and applied to the view at once.
        if (n < 0 || n > 32767)
            return UIEBadAttributeValue;
        col.width = n;
        if (w)
            w->setColumnWidth(column - 1, n);
        return 0;
    }
    case ATTR_LABEL_TEXT:
        if (value.kind != UiValue::Text)
            return UIEWrongType;
        col.label = FromLocal(value.text);
        // Only that column's header is told to repaint.
        if (TableModel *m = Model(*c))
            m->HeaderChanged(column - 1);
        return 0;
    case ATTR_COLUMN_ACTUAL_WIDTH:
        return UIEBadAttributeValue;  // read only
    default:
        return UIEInvalidAttribute;
    }
}

int GetTableColumnAttributeValue(int panel, int control, int column, int attribute, UiValue &value)
{
    Control *c;
    if (int rc = FindColumn(panel, control, column, &c); rc < 0)
        return rc;
    TableState &t = Table(*c);
    QTableView *w = Widget(*c);
    switch (attribute) {
    case ATTR_COLUMN_WIDTH:
    case ATTR_COLUMN_ACTUAL_WIDTH:
        // With a view, both attributes read its current width, so a width the user dragged is
        // shown. Without a view, they read the stored width.
        value = UiValue::Of(w ? w->columnWidth(column - 1) : t.columns[column - 1].width);
        return 0;
    case ATTR_LABEL_TEXT:
        value = UiValue::Of(ToLocal(t.columns[column - 1].label));
        return 0;
    default:
        return UIEInvalidAttribute;
    }
}

int SetActiveTableCell(int panel, int control, Point cell)
{
    Control *c;
    int r, k;
    if (int rc = FindTableCell(panel, control, cell, &c, &r, &k); rc < 0)
        return rc;
    // The point is turned into a 0-based model index. With no view the call still succeeds and
    // does nothing.
    if (QTableView *w = Widget(*c))
        w->setCurrentIndex(w->model()->index(r, k));
    return 0;
}

int GetActiveTableCell(int panel, int control, Point *cell)
{
    Control *c;
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_TABLE, &c); rc < 0)
        return rc;
    QTableView *w = Widget(*c);
    // With no current cell or no view, the cell is (0, 0). A null cell pointer just reports
    // success.
    const QModelIndex current = w ? w->currentIndex() : QModelIndex();
    if (cell)
        *cell = current.isValid() ? MakePoint(current.column() + 1, current.row() + 1)
                                  : MakePoint(0, 0);
    return 0;
}

long long TableViewNoticesForTesting(int panel, int control)
{
    Control *c;
    // -1 means there is no such table. 0 means the table has no model.
    if (FindCtrlOfStyle(panel, control, CTRL_TABLE, &c) < 0)
        return -1;
    const TableModel *m = Model(*c);
    return m ? m->Notices() : 0;
}
