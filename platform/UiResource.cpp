// Loading panels from ".uir" resource files (resources/FORMAT.md): finding and reading the
// file, checking a panel's entry and building the panel from it.

#include "platform/UiInternal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdlib>

namespace tvui {

// Resolves a resource name to an absolute file path, or an empty string when the name is null or
// empty or nothing is found. The name as given is tried first, relative to the current directory.
// Failing that, only its last component is looked up in the TESSAVIEW_RESOURCES directory and then
// in the application's directory, and the first match wins. For example, a missing "ui/main.uir"
// is searched for as "main.uir".
QString FindResourceFile(const char *fileName)
{
    if (!fileName || !*fileName)
        return QString();
    const QString name = FromLocal(fileName);
    QFileInfo direct(name);
    if (direct.isFile())
        return direct.absoluteFilePath();
    const QString base = direct.fileName();
    QStringList dirs;
    // The environment directory is searched before the application directory, so it takes
    // precedence over a copy placed next to the executable.
    if (const char *env = std::getenv("TESSAVIEW_RESOURCES"); env && *env)
        dirs << QString::fromLocal8Bit(env);
    // Without a QCoreApplication instance the application directory is not searched, leaving only
    // the environment directory.
    if (QCoreApplication::instance())
        dirs << QCoreApplication::applicationDirPath();
    for (const QString &dir : dirs) {
        QFileInfo candidate(QDir(dir), base);
        if (candidate.isFile())
            return candidate.absoluteFilePath();
    }
    return QString();
}

namespace {

// The largest resource file read, in bytes.
constexpr qint64 MaxResourceFileBytes = 16 * 1024 * 1024;

int ParseInt(const QJsonValue &v, int fallback)
{
    return JsonInt(v, fallback);
}
bool ParseBool(const QJsonValue &v, bool fallback)
{
    return JsonBool(v, fallback);
}

std::string Local(const QJsonValue &v)
{
    return ToLocal(v.toString());
}

// Every control type must be known and every callback name registered before anything is
// built.
int CheckPanel(const QJsonObject &panel)
{
    auto &s = S();
    // A callback that is missing, not a string or empty counts as known, meaning there is no
    // callback. Only a non-empty name must appear in the given registration table.
    auto known = [](const auto &table, const QJsonValue &name) {
        return !name.isString() || name.toString().isEmpty() || table.count(Local(name)) > 0;
    };
    if (!known(s.panelCallbacks, panel.value(QLatin1String("callback"))))
        return UIEUnknownCallback;
    for (const QJsonValue &c : panel.value(QLatin1String("controls")).toArray()) {
        // An element that is not an object, or whose type FindControlType rejects, makes the whole
        // entry a bad resource. This is checked before that control's callback.
        if (!c.isObject() || !FindControlType(c.toObject().value(QLatin1String("type")).toString()))
            return UIEBadResourceFile;
        if (!known(s.ctrlCallbacks, c.toObject().value(QLatin1String("callback"))))
            return UIEUnknownCallback;
    }
    // Recurses into nested "items" arrays, so callbacks of submenus at any depth are checked, and
    // the first failure is returned.
    std::function<int(const QJsonArray &)> items = [&](const QJsonArray &list) -> int {
        for (const QJsonValue &i : list) {
            QJsonObject item = i.toObject();
            if (!known(s.menuCallbacks, item.value(QLatin1String("callback"))))
                return UIEUnknownCallback;
            if (item.contains(QLatin1String("items"))) {
                if (int rc = items(item.value(QLatin1String("items")).toArray()); rc < 0)
                    return rc;
            }
        }
        return 0;
    };
    for (const QJsonValue &m :
         panel.value(QLatin1String("menubar")).toObject().value(QLatin1String("menus")).toArray()) {
        if (int rc = items(m.toObject().value(QLatin1String("items")).toArray()); rc < 0)
            return rc;
    }
    return 0;
}

int ReadResource(const QString &path, QJsonObject *root)
{
    QFileInfo info(path);
    // The key combines the path, the modification time in milliseconds and the size. An edited
    // file whose time or size changed misses the cache and is re-read, while an unchanged one is
    // served without opening it.
    const QString key = path + QLatin1Char('@')
                        + QString::number(info.lastModified().toMSecsSinceEpoch())
                        + QLatin1Char('#') + QString::number(info.size());
    auto &cache = S().resourceCache;
    auto it = cache.find(key);
    if (it != cache.end()) {
        *root = it->second;
        return 0;
    }
    // A resource file holds some kilobytes: one past the bound is no resource file, and is not
    // read (a large one would take the memory of its size, and the time of reading it).
    if (info.size() > MaxResourceFileBytes)
        return UIEBadResourceFile;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return UIEFileNotFound;
    // Reading one byte past the bound detects a file that grew after its size was taken above.
    const QByteArray text = file.read(MaxResourceFileBytes + 1);
    if (text.size() > MaxResourceFileBytes)
        return UIEBadResourceFile;  // grown past the bound since its size was taken
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return UIEBadResourceFile;
    *root = doc.object();
    // Only successfully parsed objects are cached, so a bad file is read and parsed again on every
    // call.
    cache[key] = *root;
    return 0;
}

}  // namespace
}  // namespace tvui

using namespace tvui;

// Builds a hidden panel from the first entry in "panels" whose id equals resourceId, and returns
// its handle or a negative error code. A parent of 0 makes it top-level. The parent, file, parse,
// entry and callback checks all run before any state changes, so a failed load takes no handle and
// creates no window.
int LoadPanel(int parent, const char *fileName, int resourceId)
{
    if (!S().initialized)
        return UIENotInitialized;
    Panel *parentPanel = nullptr;
    if (parent) {
        parentPanel = FindPanel(parent);
        if (!parentPanel)
            return UIEBadPanelHandle;
    }
    const QString path = FindResourceFile(fileName);
    if (path.isEmpty())
        return UIEFileNotFound;
    QJsonObject root;
    if (int rc = ReadResource(path, &root); rc < 0)
        return rc;
    QJsonObject json;
    bool found = false;
    for (const QJsonValue &v : root.value(QLatin1String("panels")).toArray()) {
        if (ParseInt(v.toObject().value(QLatin1String("id")), -1) == resourceId) {
            json = v.toObject();
            found = true;
            break;
        }
    }
    if (!found)
        return UIEPanelNotInResource;
    if (int rc = CheckPanel(json); rc < 0)
        return rc;

    // The handle is drawn only after every check has passed, so failed loads leave no gaps in
    // handle numbering.
    const int handle = S().nextPanel++;
    auto owned = std::make_unique<Panel>();
    Panel &p = *owned;
    p.handle = handle;
    p.resourceId = resourceId;
    p.parent = parent;
    p.constName = json.value(QLatin1String("name")).toString();
    p.sizable = ParseBool(json.value(QLatin1String("sizable")), true);
    if (json.value(QLatin1String("callback")).isString()
        && !json.value(QLatin1String("callback")).toString().isEmpty()) {
        p.callbackName = Local(json.value(QLatin1String("callback")));
        // CheckPanel has already confirmed this name is registered, so operator[] finds the
        // existing entry rather than inserting an empty one.
        p.callback = S().panelCallbacks[p.callbackName];
    }
    // A child's window is parented to its parent's client widget. The window stays hidden here;
    // LoadPanel never shows it.
    p.window = new PanelWindow(handle, parentPanel ? parentPanel->client.data() : nullptr);
    p.window->setWindowTitle(json.value(QLatin1String("title")).toString());
    p.window->hide();
    p.client = new QWidget(p.window);
    p.client->setProperty("tvPanel", handle);
    // The reference p stays valid after ownership moves into the table, because the Panel lives on
    // the heap.
    S().panels[handle] = std::move(owned);
    if (parentPanel)
        parentPanel->children.push_back(handle);

    if (json.contains(QLatin1String("menubar")))
        BuildMenuBar(p, json.value(QLatin1String("menubar")).toObject());
    for (const QJsonValue &c : json.value(QLatin1String("controls")).toArray())
        BuildControl(p, c.toObject());
    ApplyZOrder(p);

    // A missing width or height defaults to 300×200, and a negative one is clamped to 0.
    p.width = std::max(0, ParseInt(json.value(QLatin1String("width")), 300));
    p.height = std::max(0, ParseInt(json.value(QLatin1String("height")), 200));
    ResizePanelWindow(p);
    // Position is applied only when either key is present, and the absent one defaults to 40.
    // SetPanelPos takes top before left.
    if (json.contains(QLatin1String("left")) || json.contains(QLatin1String("top")))
        SetPanelPos(handle, ParseInt(json.value(QLatin1String("top")), 40),
                    ParseInt(json.value(QLatin1String("left")), 40));
    return handle;
}
