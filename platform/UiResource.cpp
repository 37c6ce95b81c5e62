// Loading panels from ".uir" resource files (resources/FORMAT.md), and panel attributes.

#include "platform/UiInternal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMenuBar>
#include <QTableWidget>
#include <QTimer>

#include <cstdlib>

namespace tvui {

QString FindResourceFile(const char *fileName)
{
    if (!fileName || !*fileName) return QString();
    const QString name = FromLocal(fileName);
    QFileInfo direct(name);
    if (direct.isFile()) return direct.absoluteFilePath();
    const QString base = direct.fileName();
    QStringList dirs;
    if (const char *env = std::getenv("TESSAVIEW_RESOURCES"); env && *env) dirs << QString::fromLocal8Bit(env);
    if (QCoreApplication::instance()) dirs << QCoreApplication::applicationDirPath();
    for (const QString &dir : dirs) {
        QFileInfo candidate(QDir(dir), base);
        if (candidate.isFile()) return candidate.absoluteFilePath();
    }
    return QString();
}

namespace {

int ParseInt(const QJsonValue &v, int fallback)
{
    if (v.isDouble()) return static_cast<int>(static_cast<long long>(v.toDouble()));
    if (v.isBool()) return v.toBool() ? 1 : 0;
    if (v.isString()) {
        bool ok = false;
        long long n = v.toString().trimmed().toLongLong(&ok, 0);
        return ok ? static_cast<int>(n) : fallback;
    }
    return fallback;
}

double ParseDouble(const QJsonValue &v, double fallback)
{
    if (v.isDouble()) return v.toDouble();
    if (v.isString()) {
        bool ok = false;
        QString s = v.toString().trimmed();
        if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
            qulonglong n = s.mid(2).toULongLong(&ok, 16);
            return ok ? static_cast<double>(n) : fallback;
        }
        double d = s.toDouble(&ok);
        return ok ? d : fallback;
    }
    return fallback;
}

bool ParseBool(const QJsonValue &v, bool fallback)
{
    if (v.isBool()) return v.toBool();
    if (v.isDouble()) return v.toDouble() != 0;
    return fallback;
}

std::string Local(const QJsonValue &v) { return ToLocal(v.toString()); }

int StyleOf(const QString &type)
{
    static const std::map<QString, int> styles = {
        {QStringLiteral("command"), CTRL_COMMAND},     {QStringLiteral("numeric"), CTRL_NUMERIC},
        {QStringLiteral("string"), CTRL_STRING},       {QStringLiteral("text"), CTRL_TEXT_MSG},
        {QStringLiteral("toggle"), CTRL_TOGGLE},       {QStringLiteral("ring"), CTRL_RING},
        {QStringLiteral("list"), CTRL_LIST},           {QStringLiteral("color"), CTRL_COLOR},
        {QStringLiteral("timer"), CTRL_TIMER},         {QStringLiteral("canvas"), CTRL_CANVAS},
        {QStringLiteral("graph"), CTRL_GRAPH},         {QStringLiteral("table"), CTRL_TABLE},
        {QStringLiteral("placeholder"), CTRL_PLACEHOLDER}, {QStringLiteral("decoration"), CTRL_DECORATION},
    };
    auto it = styles.find(type);
    return it == styles.end() ? 0 : it->second;
}

int DataTypeOf(const QString &name)
{
    if (name == QLatin1String("uint")) return VAL_UNSIGNED_INTEGER;
    if (name == QLatin1String("float")) return VAL_FLOAT;
    if (name == QLatin1String("double")) return VAL_DOUBLE;
    if (name == QLatin1String("short")) return VAL_SHORT_INTEGER;
    if (name == QLatin1String("ushort")) return VAL_UNSIGNED_SHORT_INTEGER;
    if (name == QLatin1String("char")) return VAL_CHAR;
    if (name == QLatin1String("uchar")) return VAL_UNSIGNED_CHAR;
    return VAL_INTEGER;
}

UiValue ItemValue(const QJsonValue &v)
{
    if (v.isString()) return UiValue::Of(Local(v));
    return UiValue::Of(ParseDouble(v, 0));
}

// Every callback name the panel uses must be registered before anything is built.
int CheckCallbacks(const QJsonObject &panel)
{
    auto &s = S();
    auto known = [](const auto &table, const QJsonValue &name) {
        return !name.isString() || name.toString().isEmpty() || table.count(Local(name)) > 0;
    };
    if (!known(s.panelCallbacks, panel.value(QLatin1String("callback")))) return UIEUnknownCallback;
    for (const QJsonValue &c : panel.value(QLatin1String("controls")).toArray()) {
        if (!known(s.ctrlCallbacks, c.toObject().value(QLatin1String("callback")))) return UIEUnknownCallback;
    }
    std::function<int(const QJsonArray &)> items = [&](const QJsonArray &list) -> int {
        for (const QJsonValue &i : list) {
            QJsonObject item = i.toObject();
            if (!known(s.menuCallbacks, item.value(QLatin1String("callback")))) return UIEUnknownCallback;
            if (item.contains(QLatin1String("items"))) {
                if (int rc = items(item.value(QLatin1String("items")).toArray()); rc < 0) return rc;
            }
        }
        return 0;
    };
    for (const QJsonValue &m : panel.value(QLatin1String("menubar")).toObject().value(QLatin1String("menus")).toArray()) {
        if (int rc = items(m.toObject().value(QLatin1String("items")).toArray()); rc < 0) return rc;
    }
    return 0;
}

int ReadResource(const QString &path, QJsonObject *root)
{
    QFileInfo info(path);
    const QString key = path + QLatin1Char('@') + QString::number(info.lastModified().toMSecsSinceEpoch()) +
                        QLatin1Char('#') + QString::number(info.size());
    auto &cache = S().resourceCache;
    auto it = cache.find(key);
    if (it != cache.end()) {
        *root = it->second;
        return 0;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return UIEFileNotFound;
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return UIEBadResourceFile;
    *root = doc.object();
    cache[key] = *root;
    return 0;
}

void BuildControl(Panel &p, const QJsonObject &json)
{
    auto c = std::make_unique<Control>();
    c->panel = p.handle;
    c->id = ParseInt(json.value(QLatin1String("id")), 0);
    c->style = StyleOf(json.value(QLatin1String("type")).toString());
    c->constName = json.value(QLatin1String("name")).toString();
    c->labelText = json.value(QLatin1String("label")).toString();
    c->left = ParseInt(json.value(QLatin1String("left")), 0);
    c->top = ParseInt(json.value(QLatin1String("top")), 0);
    c->width = ParseInt(json.value(QLatin1String("width")), 80);
    c->height = ParseInt(json.value(QLatin1String("height")), 22);
    c->visible = ParseBool(json.value(QLatin1String("visible")), true);
    c->dimmed = ParseBool(json.value(QLatin1String("dimmed")), false);
    c->tooltip = json.value(QLatin1String("tooltip")).toString();
    if (json.value(QLatin1String("callback")).isString() && !json.value(QLatin1String("callback")).toString().isEmpty()) {
        c->callbackName = Local(json.value(QLatin1String("callback")));
        c->callback = S().ctrlCallbacks[c->callbackName];
    }
    const QJsonValue value = json.value(QLatin1String("value"));
    switch (c->style) {
    case CTRL_NUMERIC: {
        c->dataType = DataTypeOf(json.value(QLatin1String("datatype")).toString());
        double lo = 0, hi = 0;
        switch (c->dataType) {
        case VAL_UNSIGNED_INTEGER: lo = 0; hi = 4294967295.0; break;
        case VAL_FLOAT: lo = -3.4e38; hi = 3.4e38; break;
        case VAL_DOUBLE: lo = -1.7e308; hi = 1.7e308; break;
        default: lo = -2147483648.0; hi = 2147483647.0; break;
        }
        c->minValue = CoerceToType(c->dataType, ParseDouble(json.value(QLatin1String("min")), lo));
        c->maxValue = CoerceToType(c->dataType, ParseDouble(json.value(QLatin1String("max")), hi));
        c->incrValue = ParseDouble(json.value(QLatin1String("increment")), 1);
        c->precision = ParseInt(json.value(QLatin1String("precision")), 2);
        c->format = json.value(QLatin1String("format")).toString() == QLatin1String("hex") ? VAL_HEX_FORMAT : VAL_DECIMAL_FORMAT;
        c->mode = ParseBool(json.value(QLatin1String("indicator")), false) ? VAL_INDICATOR : VAL_HOT;
        c->value = UiValue::Of(0.0);
        SetNumeric(*c, ParseDouble(value, std::clamp(0.0, c->minValue, c->maxValue)), false);
        break;
    }
    case CTRL_STRING:
        c->maxEntryLength = ParseInt(json.value(QLatin1String("maxlen")), -1);
        c->mode = ParseBool(json.value(QLatin1String("indicator")), false) ? VAL_INDICATOR : VAL_HOT;
        c->value = UiValue::Of(Local(value));
        break;
    case CTRL_TEXT_MSG:
        c->value = UiValue::Of(Local(value));
        c->textColor = ParseInt(json.value(QLatin1String("textcolor")), VAL_BLACK);
        c->textBgColor = json.contains(QLatin1String("bgcolor")) ? ParseInt(json.value(QLatin1String("bgcolor")), -1) : -1;
        break;
    case CTRL_TOGGLE:
        c->value = UiValue::Of(ParseInt(value, 0) != 0 ? 1 : 0);
        break;
    case CTRL_COLOR:
        c->value = UiValue::Of(ParseInt(value, VAL_BLACK));
        break;
    case CTRL_RING:
    case CTRL_LIST: {
        for (const QJsonValue &item : json.value(QLatin1String("items")).toArray()) {
            QJsonArray pair = item.toArray();
            ListItem li;
            li.label = pair.size() > 0 ? pair.at(0).toString() : QString();
            li.value = pair.size() > 1 ? ItemValue(pair.at(1)) : UiValue::Of(static_cast<double>(c->items.size()));
            c->items.push_back(li);
        }
        c->index = c->items.empty() ? -1 : 0;
        if (!value.isUndefined() && !value.isNull()) {
            UiValue wanted = ItemValue(value);
            for (size_t i = 0; i < c->items.size(); ++i) {
                const UiValue &v = c->items[i].value;
                if (v.kind == wanted.kind && v.number == wanted.number && v.text == wanted.text) {
                    c->index = static_cast<int>(i);
                    break;
                }
            }
        }
        break;
    }
    case CTRL_TIMER:
        c->interval = ParseDouble(json.value(QLatin1String("interval")), 1.0);
        c->enabled = ParseBool(json.value(QLatin1String("enabled")), false);
        break;
    case CTRL_CANVAS:
        c->canvas.bgColor = ParseInt(json.value(QLatin1String("bgcolor")), VAL_WHITE);
        break;
    default:
        break;
    }

    c->widget = CreateControlWidget(p, *c, json);
    if (c->style == CTRL_TABLE) {
        if (auto *table = qobject_cast<QTableWidget *>(c->widget.data())) {
            QJsonArray columns = json.value(QLatin1String("columns")).toArray();
            table->setColumnCount(columns.size());
            QStringList headers;
            for (const QJsonValue &col : columns) headers << col.toObject().value(QLatin1String("label")).toString();
            table->setHorizontalHeaderLabels(headers);
            for (int i = 0; i < columns.size(); ++i) {
                int w = ParseInt(columns.at(i).toObject().value(QLatin1String("width")), 0);
                if (w > 0) table->setColumnWidth(i, w);
            }
        }
    }
    Control &ref = *c;
    const int id = c->id;
    p.controls[id] = std::move(c);
    p.zorder.insert(p.zorder.begin(), id);
    WireControl(p, ref);
    ApplyLook(ref);
    ApplyGeometry(ref);
    ApplyValueToWidget(ref);
}

} // namespace
} // namespace tvui

using namespace tvui;

int LoadPanel(int parent, const char *fileName, int resourceId)
{
    if (!S().initialized) return UIENotInitialized;
    Panel *parentPanel = nullptr;
    if (parent) {
        parentPanel = FindPanel(parent);
        if (!parentPanel) return UIEBadPanelHandle;
    }
    const QString path = FindResourceFile(fileName);
    if (path.isEmpty()) return UIEFileNotFound;
    QJsonObject root;
    if (int rc = ReadResource(path, &root); rc < 0) return rc;
    QJsonObject json;
    bool found = false;
    for (const QJsonValue &v : root.value(QLatin1String("panels")).toArray()) {
        if (ParseInt(v.toObject().value(QLatin1String("id")), -1) == resourceId) {
            json = v.toObject();
            found = true;
            break;
        }
    }
    if (!found) return UIEPanelNotInResource;
    if (int rc = CheckCallbacks(json); rc < 0) return rc;

    const int handle = S().nextPanel++;
    auto owned = std::make_unique<Panel>();
    Panel &p = *owned;
    p.handle = handle;
    p.resourceId = resourceId;
    p.parent = parent;
    p.constName = json.value(QLatin1String("name")).toString();
    p.sizable = ParseBool(json.value(QLatin1String("sizable")), true);
    if (json.value(QLatin1String("callback")).isString() && !json.value(QLatin1String("callback")).toString().isEmpty()) {
        p.callbackName = Local(json.value(QLatin1String("callback")));
        p.callback = S().panelCallbacks[p.callbackName];
    }
    p.window = new PanelWindow(handle, parentPanel ? parentPanel->client.data() : nullptr);
    p.window->setWindowTitle(json.value(QLatin1String("title")).toString());
    p.window->hide();
    p.client = new QWidget(p.window);
    p.client->setProperty("tvPanel", handle);
    S().panels[handle] = std::move(owned);
    if (parentPanel) parentPanel->children.push_back(handle);

    if (json.contains(QLatin1String("menubar"))) BuildMenuBar(p, json.value(QLatin1String("menubar")).toObject());
    for (const QJsonValue &c : json.value(QLatin1String("controls")).toArray()) BuildControl(p, c.toObject());
    ApplyZOrder(p);

    p.width = std::max(0, ParseInt(json.value(QLatin1String("width")), 300));
    p.height = std::max(0, ParseInt(json.value(QLatin1String("height")), 200));
    ResizePanelWindow(p);
    if (json.contains(QLatin1String("left")) || json.contains(QLatin1String("top")))
        SetPanelPos(handle, ParseInt(json.value(QLatin1String("top")), 40), ParseInt(json.value(QLatin1String("left")), 40));
    return handle;
}

// ---------------------------------------------------------------------------------------
// Panel attributes

int SetPanelAttributeValue(int panel, int attribute, const UiValue &v)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->window) return UIEBadPanelHandle;
    const bool isNumber = v.kind == UiValue::Number;
    const int n = isNumber ? static_cast<int>(static_cast<long long>(v.number)) : 0;
    switch (attribute) {
    case ATTR_TITLE:
        if (v.kind != UiValue::Text) return UIEWrongType;
        p->window->setWindowTitle(FromLocal(v.text));
        return 0;
    case ATTR_VISIBLE:
        if (!isNumber) return UIEWrongType;
        return n ? DisplayPanel(panel) : HidePanel(panel);
    case ATTR_DIMMED:
        if (!isNumber) return UIEWrongType;
        p->window->setEnabled(n == 0);
        return 0;
    case ATTR_WIDTH:
        if (!isNumber) return UIEWrongType;
        return SetPanelSize(panel, p->height, n);
    case ATTR_HEIGHT:
        if (!isNumber) return UIEWrongType;
        return SetPanelSize(panel, n, p->width);
    case ATTR_LEFT:
    case ATTR_TOP: {
        if (!isNumber) return UIEWrongType;
        UiValue left, top;
        GetPanelAttributeValue(panel, ATTR_LEFT, left);
        GetPanelAttributeValue(panel, ATTR_TOP, top);
        return attribute == ATTR_LEFT ? SetPanelPos(panel, static_cast<int>(top.number), n)
                                      : SetPanelPos(panel, n, static_cast<int>(left.number));
    }
    case ATTR_SIZABLE:
        if (!isNumber) return UIEWrongType;
        p->sizable = n != 0;
        if (p->window->isWindow()) {
            if (p->sizable) {
                p->window->setMinimumSize(0, 0);
                p->window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            } else {
                p->window->setFixedSize(p->window->size());
            }
        }
        return 0;
    case ATTR_CALLBACK_DATA:
        if (v.kind == UiValue::Pointer) p->callbackData = v.pointer;
        else if (isNumber && v.number == 0) p->callbackData = nullptr;
        else return UIEWrongType;
        return 0;
    case ATTR_CALLBACK_FUNCTION_POINTER:
        if (v.kind == UiValue::Pointer) p->callback = reinterpret_cast<PanelCallbackPtr>(v.pointer);
        else if (isNumber && v.number == 0) p->callback = nullptr;
        else return UIEWrongType;
        p->callbackName.clear();
        return 0;
    default:
        return UIEInvalidAttribute;
    }
}

int GetPanelAttributeValue(int panel, int attribute, UiValue &v)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->window) return UIEBadPanelHandle;
    switch (attribute) {
    case ATTR_TITLE: v = UiValue::Of(ToLocal(p->window->windowTitle())); return 0;
    case ATTR_VISIBLE: v = UiValue::Of(p->window->isHidden() ? 0 : 1); return 0;
    case ATTR_DIMMED: v = UiValue::Of(p->window->isEnabled() ? 0 : 1); return 0;
    case ATTR_WIDTH: v = UiValue::Of(p->width); return 0;
    case ATTR_HEIGHT: v = UiValue::Of(p->height); return 0;
    case ATTR_LEFT:
    case ATTR_TOP: {
        QPoint pos = p->window->isWindow() ? p->window->geometry().topLeft() : p->window->pos();
        if (p->window->isWindow() && p->window->isHidden()) pos = p->window->pos();
        v = UiValue::Of(attribute == ATTR_LEFT ? pos.x() : pos.y());
        return 0;
    }
    case ATTR_SIZABLE: v = UiValue::Of(p->sizable ? 1 : 0); return 0;
    case ATTR_CONSTANT_NAME: v = UiValue::Of(ToLocal(p->constName)); return 0;
    case ATTR_CALLBACK_NAME: v = UiValue::Of(p->callbackName); return 0;
    case ATTR_CALLBACK_DATA: v = UiValue::Ptr(p->callbackData); return 0;
    case ATTR_CALLBACK_FUNCTION_POINTER: v = UiValue::Ptr(reinterpret_cast<void *>(p->callback)); return 0;
    case ATTR_PANEL_PARENT: v = UiValue::Of(p->parent); return 0;
    case ATTR_PANEL_MENU_BAR: v = UiValue::Of(p->menuBar); return 0;
    case ATTR_RESOURCE_ID: v = UiValue::Of(p->resourceId); return 0;
    case ATTR_ACTIVE: v = UiValue::Of(GetActivePanel() == panel ? 1 : 0); return 0;
    default: return UIEInvalidAttribute;
    }
}
