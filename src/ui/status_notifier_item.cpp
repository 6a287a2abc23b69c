// SPDX-License-Identifier: MIT
#include "ui/status_notifier_item.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QImage>
#include <QPixmap>
#include <QtEndian>

namespace marvend {

/// One picture as the tray reads it: width, height and ARGB32 pixels in network byte order.
struct ItemPixmap {
    int width = 0;
    int height = 0;
    // Four bytes per pixel, rows top to bottom, as PixmapsOf fills it.
    QByteArray argb;
};

/// The tooltip: an icon name, pictures, a title and a text.
struct ItemToolTip {
    // Property("ToolTip") leaves the icon name and pictures empty and fills only the title.
    QString iconName;
    QList<ItemPixmap> pixmaps;
    QString title;
    QString text;
};

}  // namespace marvend

// Declared so QVariant::fromValue can hold these structs. QDBusArgument can marshal them once the
// constructor registers them.
Q_DECLARE_METATYPE(marvend::ItemPixmap)
Q_DECLARE_METATYPE(marvend::ItemToolTip)

namespace marvend {

// Marshals as the D-Bus structure (iiay), the IconPixmap type in kInterfaceXml. The field order
// must stay width, height, bytes, matching operator>>.
QDBusArgument& operator<<(QDBusArgument& out, const ItemPixmap& pixmap) {
    out.beginStructure();
    out << pixmap.width << pixmap.height << pixmap.argb;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, ItemPixmap& pixmap) {
    in.beginStructure();
    in >> pixmap.width >> pixmap.height >> pixmap.argb;
    in.endStructure();
    return in;
}

// Marshals as (sa(iiay)ss). The nested picture list goes through the ItemPixmap operators via the
// registered QList<ItemPixmap> type.
QDBusArgument& operator<<(QDBusArgument& out, const ItemToolTip& tip) {
    out.beginStructure();
    out << tip.iconName << tip.pixmaps << tip.title << tip.text;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, ItemToolTip& tip) {
    in.beginStructure();
    in >> tip.iconName >> tip.pixmaps >> tip.title >> tip.text;
    in.endStructure();
    return in;
}

namespace {

// Every item object lives at this one path; only the service names differ per item, as the
// constructor builds them.
const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// Returned for Introspect. Its properties must agree with PropertyNames and Property, and its
// types with the marshalling operators above.
const char* const kInterfaceXml =
    "<interface name=\"org.kde.StatusNotifierItem\">"
    "<property name=\"Category\" type=\"s\" access=\"read\"/>"
    "<property name=\"Id\" type=\"s\" access=\"read\"/>"
    "<property name=\"Title\" type=\"s\" access=\"read\"/>"
    "<property name=\"Status\" type=\"s\" access=\"read\"/>"
    "<property name=\"WindowId\" type=\"i\" access=\"read\"/>"
    "<property name=\"IconName\" type=\"s\" access=\"read\"/>"
    "<property name=\"IconPixmap\" type=\"a(iiay)\" access=\"read\"/>"
    "<property name=\"OverlayIconName\" type=\"s\" access=\"read\"/>"
    "<property name=\"OverlayIconPixmap\" type=\"a(iiay)\" access=\"read\"/>"
    "<property name=\"AttentionIconName\" type=\"s\" access=\"read\"/>"
    "<property name=\"AttentionIconPixmap\" type=\"a(iiay)\" access=\"read\"/>"
    "<property name=\"AttentionMovieName\" type=\"s\" access=\"read\"/>"
    "<property name=\"ToolTip\" type=\"(sa(iiay)ss)\" access=\"read\"/>"
    "<property name=\"ItemIsMenu\" type=\"b\" access=\"read\"/>"
    "<property name=\"Menu\" type=\"o\" access=\"read\"/>"
    "<method name=\"ContextMenu\"><arg name=\"x\" type=\"i\" direction=\"in\"/>"
    "<arg name=\"y\" type=\"i\" direction=\"in\"/></method>"
    "<method name=\"Activate\"><arg name=\"x\" type=\"i\" direction=\"in\"/>"
    "<arg name=\"y\" type=\"i\" direction=\"in\"/></method>"
    "<method name=\"SecondaryActivate\"><arg name=\"x\" type=\"i\" direction=\"in\"/>"
    "<arg name=\"y\" type=\"i\" direction=\"in\"/></method>"
    "<method name=\"Scroll\"><arg name=\"delta\" type=\"i\" direction=\"in\"/>"
    "<arg name=\"orientation\" type=\"s\" direction=\"in\"/></method>"
    "<method name=\"ProvideXdgActivationToken\">"
    "<arg name=\"token\" type=\"s\" direction=\"in\"/></method>"
    "<signal name=\"NewTitle\"/><signal name=\"NewIcon\"/><signal name=\"NewAttentionIcon\"/>"
    "<signal name=\"NewOverlayIcon\"/><signal name=\"NewToolTip\"/>"
    "<signal name=\"NewStatus\"><arg name=\"status\" type=\"s\"/></signal>"
    "</interface>";

// Same order as kInterfaceXml. GetAll answers each name here through Property, so a name left out
// of this list drops out of GetAll but still answers Get.
const QStringList& PropertyNames() {
    static const QStringList names = {QStringLiteral("Category"),
                                      QStringLiteral("Id"),
                                      QStringLiteral("Title"),
                                      QStringLiteral("Status"),
                                      QStringLiteral("WindowId"),
                                      QStringLiteral("IconName"),
                                      QStringLiteral("IconPixmap"),
                                      QStringLiteral("OverlayIconName"),
                                      QStringLiteral("OverlayIconPixmap"),
                                      QStringLiteral("AttentionIconName"),
                                      QStringLiteral("AttentionIconPixmap"),
                                      QStringLiteral("AttentionMovieName"),
                                      QStringLiteral("ToolTip"),
                                      QStringLiteral("ItemIsMenu"),
                                      QStringLiteral("Menu")};
    return names;
}

// Builds one picture from the icon's 32-pixel pixmap. A 32 by 32 image gives argb 4 × 32 × 32 =
// 4096 bytes. A null icon gives an empty list.
QList<ItemPixmap> PixmapsOf(const QIcon& icon) {
    QList<ItemPixmap> pixmaps;
    if (icon.isNull()) {
        return pixmaps;
    }
    // Converting to ARGB32 makes each scan line an array of QRgb values.
    const QImage image = icon.pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32);
    ItemPixmap pixmap{image.width(), image.height(), {}};
    pixmap.argb.resize(qsizetype{4} * image.width() * image.height());
    uchar* out = reinterpret_cast<uchar*>(pixmap.argb.data());
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x, out += 4) {
            // A QRgb is 0xAARRGGBB. Written big-endian, it gives the bytes A, R, G, B in that
            // order on any host.
            qToBigEndian<quint32>(line[x], out);
        }
    }
    pixmaps << pixmap;
    return pixmaps;
}

}  // namespace

StatusNotifierItem::StatusNotifierItem(QObject* parent)
    : QDBusVirtualObject(parent), bus_(QDBusConnection::sessionBus()) {
    // The counter makes each item's service name unique within the process. For example, the
    // second item of process 1234 gets the suffix -1234-2.
    static int items = 0;
    serviceName_ = QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                       .arg(QCoreApplication::applicationPid())
                       .arg(++items);
    // Registered before any property is marshalled; the list type needs its own registration.
    qDBusRegisterMetaType<ItemPixmap>();
    qDBusRegisterMetaType<QList<ItemPixmap>>();
    qDBusRegisterMetaType<ItemToolTip>();
    // Without a session bus, or if either registration fails, no watcher_ is created. Emit then
    // sends nothing and the watcher is never contacted.
    if (!bus_.isConnected() || !bus_.registerVirtualObject(kItemPath, this) ||
        !bus_.registerService(serviceName_)) {
        return;
    }
    // A watcher that starts, or starts again, holds no items yet: each one is given the item.
    watcher_ =
        new QDBusServiceWatcher(kWatcher, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
    // Any owner change first marks the item hidden. A new owner is then offered the item again; a
    // vanished owner is not.
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) {
                SetShown(false);
                if (!owner.isEmpty()) {
                    OfferToWatcher();
                }
            });
    // A panel that draws the items may come and go while its watcher stays.
    for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
        // Either host signal makes the item ask again whether a host is registered.
        bus_.connect(kWatcher, kWatcherPath, kWatcher, QLatin1String(signal), this,
                     SLOT(OnHostsChanged()));
    }
    OfferToWatcher();
}

// Undoes both registrations, but only when the bus is connected.
StatusNotifierItem::~StatusNotifierItem() {
    if (bus_.isConnected()) {
        bus_.unregisterService(serviceName_);
        bus_.unregisterObject(kItemPath);
    }
}

// The call is asynchronous, so the constructor never waits on the bus. Only a successful
// registration goes on to ask about a host.
void StatusNotifierItem::OfferToWatcher() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        kWatcher, kWatcherPath, kWatcher, QStringLiteral("RegisterStatusNotifierItem"));
    call << serviceName_;
    // No watcher yet: the call fails and the item waits for one.
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* p) {
        // deleteLater, since the watcher is still inside its own finished signal.
        p->deleteLater();
        if (!p->isError()) {
            AskWhetherHostRuns();
        }
    });
}

// Reads the watcher's IsStatusNotifierHostRegistered property through the Properties interface's
// Get method. The answer sets shown_.
void StatusNotifierItem::AskWhetherHostRuns() {
    QDBusMessage call = QDBusMessage::createMethodCall(kWatcher, kWatcherPath, kPropertiesInterface,
                                                       QStringLiteral("Get"));
    call << kWatcher << QStringLiteral("IsStatusNotifierHostRegistered");
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* p) {
        p->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *p;
        // A watcher that cannot say holds the item all the same: taken as shown.
        SetShown(reply.isError() || reply.value().variant().toBool());
    });
}

void StatusNotifierItem::OnHostsChanged() {
    AskWhetherHostRuns();
}

// Only real changes are emitted, so repeated answers from the watcher cause no extra signal.
void StatusNotifierItem::SetShown(bool shown) {
    if (shown != shown_) {
        shown_ = shown;
        emit shownChanged(shown);
    }
}

// Announces NewIcon on every call, while SetToolTip first compares the text with the current one.
void StatusNotifierItem::SetPicture(const QIcon& picture) {
    picture_ = picture;
    Emit("NewIcon");
}

void StatusNotifierItem::SetToolTip(const QString& text) {
    if (text != toolTip_) {
        toolTip_ = text;
        Emit("NewToolTip");
    }
}

// Signals go out only when registration succeeded, which is exactly when watcher_ exists.
void StatusNotifierItem::Emit(const char* signal) {
    if (watcher_ != nullptr) {
        bus_.send(QDBusMessage::createSignal(kItemPath, kItemInterface, QLatin1String(signal)));
    }
}

// Answers one property by name. The checks run in order, so IconPixmap is matched before the
// general Pixmap suffix, and ToolTip, which ends in neither suffix, reaches its own test. Unknown
// names give an invalid QVariant, which handleMessage turns into an InvalidArgs error.
QVariant StatusNotifierItem::Property(const QString& name) const {
    if (name == QLatin1String("Category")) {
        return QStringLiteral("ApplicationStatus");
    }
    if (name == QLatin1String("Id")) {
        return QStringLiteral("io.github.marvend.Marvend");
    }
    if (name == QLatin1String("Title")) {
        return QStringLiteral("Marvend");
    }
    if (name == QLatin1String("Status")) {
        return QStringLiteral("Active");
    }
    if (name == QLatin1String("WindowId")) {
        return 0;
    }
    if (name == QLatin1String("IconPixmap")) {
        return QVariant::fromValue(PixmapsOf(picture_));
    }
    // The overlay and attention pictures are always empty lists.
    if (name.endsWith(QLatin1String("Pixmap"))) {
        return QVariant::fromValue(QList<ItemPixmap>());
    }
    // Trays prefer an icon name to the pictures: no name, so the clock's time shows.
    if (name.endsWith(QLatin1String("Name"))) {
        return QString();
    }
    if (name == QLatin1String("ToolTip")) {
        // Only the title field carries the tooltip text; the icon name, pictures and body stay
        // empty.
        return QVariant::fromValue(ItemToolTip{QString(), {}, toolTip_, QString()});
    }
    if (name == QLatin1String("ItemIsMenu")) {
        return false;
    }
    if (name == QLatin1String("Menu")) {
        return QVariant::fromValue(QDBusObjectPath(QStringLiteral("/NO_DBUSMENU")));
    }
    return {};
}

// Returns a single interface element; handleMessage wraps it in a node element for the Introspect
// reply.
QString StatusNotifierItem::introspect(const QString&) const {
    return QString::fromLatin1(kInterfaceXml);
}

// Handles calls to kItemPath in three steps: Introspect, then the Properties interface, then the
// item's own methods. Returning false leaves the message unhandled here, as for other paths and
// unknown interfaces.
bool StatusNotifierItem::handleMessage(const QDBusMessage& message,
                                       const QDBusConnection& connection) {
    if (message.path() != kItemPath) {
        return false;
    }
    const QString member = message.member();
    const QVariantList arguments = message.arguments();
    // Matched by member name alone, whatever interface the call names.
    if (member == QLatin1String("Introspect")) {
        connection.send(message.createReply(QStringLiteral("<node>") + introspect(kItemPath) +
                                            QStringLiteral("</node>")));
        return true;
    }
    if (message.interface() == kPropertiesInterface) {
        if (member == QLatin1String("GetAll")) {
            QVariantMap all;
            for (const QString& name : PropertyNames()) {
                all.insert(name, Property(name));
            }
            connection.send(message.createReply(QVariant::fromValue(all)));
            return true;
        }
        // Get's second argument is the property name; the first, the interface, is not checked.
        // Any other Properties member, such as Set, gets the InvalidArgs error reply.
        const QVariant value = member == QLatin1String("Get") && arguments.size() == 2
                                   ? Property(arguments.at(1).toString())
                                   : QVariant();
        connection.send(value.isValid()
                            ? message.createReply(QVariant::fromValue(QDBusVariant(value)))
                            : message.createErrorReply(QDBusError::InvalidArgs,
                                                       QStringLiteral("No such property")));
        return true;
    }
    // Calls that name no interface are treated as item calls.
    if (message.interface() != kItemInterface && !message.interface().isEmpty()) {
        return false;
    }
    if (member == QLatin1String("Activate")) {
        emit activated();
    } else if (member == QLatin1String("ProvideXdgActivationToken") && arguments.size() == 1) {
        // Handed over by Qt's Wayland plugin when the window is activated after the click.
        qputenv("XDG_ACTIVATION_TOKEN", arguments.at(0).toString().toUtf8());
    } else if (member != QLatin1String("SecondaryActivate") &&
               member != QLatin1String("ContextMenu") && member != QLatin1String("Scroll")) {
        // Members the item does not know are left unanswered here.
        return false;
    }
    // SecondaryActivate, ContextMenu and Scroll get an empty reply and nothing else.
    connection.send(message.createReply());
    return true;
}

}  // namespace marvend
