// Web addresses handed to the browser: only absolute http and https addresses go, and in the
// form the desktop receives them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/UiTesting.h"
#include "platform/UserInterface.h"

namespace {

TEST(Desktop, OnlyWebAddressesReachTheBrowser)
{
    std::vector<std::string> opened;
    SetWebAddressOpenerForTesting([&](const std::string &a) {
        opened.push_back(a);
        return 0;
    });
    struct Case {
        const char *address;
        int result;
        const char *handed;  // nullptr: not handed on
    } cases[] = {
        {"https://www.example.org/", 0, "https://www.example.org/"},
        {"http://example.org/a?b=c#d", 0, "http://example.org/a?b=c#d"},
        {"HTTPS://Example.org/x", 0, "https://example.org/x"},
        {"file:///etc/passwd", UIEBadAttributeValue, nullptr},
        {"javascript:alert(1)", UIEBadAttributeValue, nullptr},
        {"ftp://example.org/", UIEBadAttributeValue, nullptr},
        {"www.example.org", UIEBadAttributeValue, nullptr},
        {"https://", UIEBadAttributeValue, nullptr},
        {"", UIEBadAttributeValue, nullptr},
        {"https://exa mple.org/", UIEBadAttributeValue, nullptr},
        {"; rm -rf ~", UIEBadAttributeValue, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        // Cleared for every case, so a refused address is checked against an empty list and not
        // against an earlier case's leftovers.
        opened.clear();
        EXPECT_EQ(OpenWebAddress(c.address), c.result);
        if (c.handed) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0], c.handed);
        } else {
            EXPECT_TRUE(opened.empty());
        }
    }
    EXPECT_EQ(OpenWebAddress(nullptr), UIEBadAttributeValue);
    SetWebAddressOpenerForTesting([](const std::string &) { return UIEOperationFailed; });
    // With an opener that fails, the address passes every check and its failure code comes back
    // unchanged.
    EXPECT_EQ(OpenWebAddress("https://example.org/"), UIEOperationFailed) << "the opener's result";
    SetWebAddressOpenerForTesting(nullptr);
}

}  // namespace
