// Handing a web address to the desktop's default browser.

#include "platform/UiInternal.h"

#include <QDesktopServices>
#include <QUrl>

namespace tvui {
namespace {

// The hook tests set, kept in a function-local static; an empty function means no hook is set.
std::function<int(const std::string &)> &Opener()
{
    static std::function<int(const std::string &)> opener;
    return opener;
}

}  // namespace
}  // namespace tvui

using namespace tvui;

void SetWebAddressOpenerForTesting(std::function<int(const std::string &)> opener)
{
    Opener() = std::move(opener);
}

int OpenWebAddress(const char *address)
{
    // A null address is refused like any other unacceptable address.
    if (!address)
        return UIEBadAttributeValue;
    // In strict mode a malformed address, such as one with a bad percent escape, parses as invalid
    // and is refused below.
    const QUrl url(QString::fromUtf8(address), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.isRelative() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return UIEBadAttributeValue;
    // A test hook takes the fully encoded address in place of the desktop, and needs no
    // initialized library.
    if (Opener())
        return Opener()(url.toString(QUrl::FullyEncoded).toStdString());
    if (!S().initialized)
        return UIENotInitialized;
    return QDesktopServices::openUrl(url) ? 0 : UIEOperationFailed;
}
