#include "uWebSearch.h"

#include <QByteArray>
#include <QUrl>

#include "UrlOpener.h"
#include "records/uSearchEngine.h"

bool SearchWebForFund(const std::string& Name) {
    const TSearchAddress address = ResolveSearchAddress(Name);
    if (address.Url.empty()) return false;
    // The address is already percent-encoded ASCII: take it as it stands.
    const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(address.Url), QUrl::StrictMode);
    return UrlOpener::current().open(url);
}
