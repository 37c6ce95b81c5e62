// Reading Tessaview.uir for the resource tests.

#include "UirFile.h"

#include <cstdlib>

#include "resources/TessaviewIds.h"

// Set by SetUpTestSuite and freed by TearDownTestSuite. It stays null when the file was not read,
// and SetUp then fails each test.
Json *UirFile::root_ = nullptr;

// An empty TESSAVIEW_RESOURCES is treated as unset.
std::string ResourcePath()
{
    const char *dir = std::getenv("TESSAVIEW_RESOURCES");
    return (dir && dir[0]) ? std::string(dir) + "/Tessaview.uir" : std::string("Tessaview.uir");
}

// ASSERT_TRUE and FAIL only return from this static function. A document that is not an object is
// never stored, so root_ stays null and each test's SetUp reports it.
void UirFile::SetUpTestSuite()
{
    try {
        Json doc = Json::ReadFile(ResourcePath());
        ASSERT_TRUE(doc.isObject()) << ResourcePath();
        root_ = new Json(std::move(doc));
    } catch (const JsonError &e) {
        FAIL() << e.what();
    }
}

void UirFile::TearDownTestSuite()
{
    delete root_;
    root_ = nullptr;
}

void UirFile::SetUp()
{
    ASSERT_NE(root_, nullptr) << "no resource file read from " << ResourcePath();
}

const std::vector<Json> &UirFile::Panels()
{
    // Without a root, toArray on a temporary Json returns the shared static empty vector, so the
    // reference it gives stays valid.
    return root_ ? root_->value("panels").toArray() : Json().toArray();
}

// Returns the first panel whose "id" is the given whole number. A missing or non-integer id reads
// as toInt's fallback 0, so Panel(0) can match such a panel.
const Json *UirFile::Panel(int id)
{
    for (const auto &p : Panels())
        if (p.value("id").toInt() == id)
            return &p;
    return nullptr;
}

const Json *UirFile::Control(int panel, int id)
{
    auto p = Panel(panel);
    if (!p)
        return nullptr;
    for (const auto &c : p->value("controls").toArray())
        if (c.value("id").toInt() == id)
            return &c;
    return nullptr;
}

std::vector<Json> UirFile::Controls(int panel)
{
    std::vector<Json> out;
    if (auto p = Panel(panel))
        for (const auto &c : p->value("controls").toArray())
            out.push_back(c);
    return out;
}

// Walks with an explicit stack of arrays that point into the tree held by root_. Each array is
// listed whole, separators skipped, and every "items" array met is pushed; the array pushed last
// is the next one walked.
std::vector<Json> UirFile::MenuEntries()
{
    std::vector<Json> out;
    auto p = Panel(RES_PNL_CTRL);
    if (!p)
        return out;
    std::vector<const Json *> stack{&p->value("menubar").value("menus")};
    while (!stack.empty()) {
        const Json *a = stack.back();
        stack.pop_back();
        for (const auto &o : a->toArray()) {
            if (o.value("separator").toBool())
                continue;
            out.push_back(o);
            if (o.contains("items"))
                stack.push_back(&o.value("items"));
        }
    }
    return out;
}

// Returns a copy of the matching entry, because MenuEntries builds a new vector on each call.
std::optional<Json> UirFile::MenuEntry(int id)
{
    for (const auto &o : MenuEntries())
        if (o.value("id").toInt() == id)
            return o;
    return std::nullopt;
}

const Json *UirFile::PanelNamed(const std::string &name)
{
    for (const auto &p : Panels())
        if (p.value("name").toString() == name)
            return &p;
    return nullptr;
}
