// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/menu_item_name.h"

#include <QAccessible>
#include <QAction>
#include <QMenuBar>
#include <QPointer>
#include <QWindow>

namespace vantora::ui {

namespace {

// The dynamic property that ties the two halves together: nameMenuItem() sets it, and
// namedMenuItem() and text() read it. An action without it is left to the interfaces Qt makes
// itself.
const char* const NameProperty = "vantoraAccessibleName";

// A menu bar item as screen readers see it, as Qt shows any other, but with its name from the property.
class NamedMenuItem : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    explicit NamedMenuItem(QAction* action) : action_(action) {}

    // The QPointer turns null once the action is deleted, and an action that sits in no menu bar
    // has no place to be shown, so either case makes the item invalid.
    bool isValid() const override { return action_ != nullptr && bar() != nullptr; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return bar() != nullptr ? bar()->window()->windowHandle() : nullptr; }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar()); }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        // The name is read at each request, so a later change of the property shows at once. Other
        // kinds of text come back empty.
        return kind == QAccessible::Name ? action_->property(NameProperty).toString() : QString();
    }
    void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}
    QRect rect() const override
    {
        const QMenuBar* owner = bar();
        // actionGeometry() counts from the bar's corner, but screen readers expect screen
        // coordinates. With the bar at (100, 50), an item at (10, 0) is reported at (110, 50).
        return owner != nullptr ? owner->actionGeometry(action_).translated(owner->mapToGlobal(QPoint(0, 0))) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override
    {
        const QMenuBar* owner = bar();
        QAccessible::State state;
        state.invisible = owner == nullptr || !owner->isVisible() || !action_->isVisible();
        state.focused = owner != nullptr && owner->activeAction() == action_;
        state.disabled = !action_->isEnabled();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Qt reaches the action methods only through this cast. The static_cast matters because
        // the second base class has an address of its own, which the void pointer could not
        // restore later.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && action_->isEnabled()) {
            action_->trigger();
        }
    }
    QStringList keyBindingsForAction(const QString& /*name*/) const override { return {}; }

private:
    QMenuBar* bar() const
    {
        if (action_ == nullptr) {
            return nullptr;
        }
        // An action can be associated with several widgets; the first menu bar among them counts.
        // It is searched anew at each call, so no pointer to the bar is kept that could outlive
        // it.
        for (QObject* object : action_->associatedObjects()) {
            if (auto* owner = qobject_cast<QMenuBar*>(object)) {
                return owner;
            }
        }
        return nullptr;
    }

    QPointer<QAction> action_;
};

// Called by Qt for objects of other kinds too. Null passes the object on to the next factory, so
// it must be returned for everything except an action with the property.
QAccessibleInterface* namedMenuItem(const QString& /*className*/, QObject* object)
{
    auto* action = qobject_cast<QAction*>(object);
    if (action != nullptr && action->property(NameProperty).isValid()) {
        return new NamedMenuItem(action);
    }
    return nullptr;
}

} // namespace

void nameMenuItem(QAction& item, const QString& name)
{
    // The comma expression installs the factory and yields true; as the initialiser of a local
    // static it runs at the first call only.
    static const bool named = (QAccessible::installFactory(namedMenuItem), true);
    Q_UNUSED(named);
    item.setProperty(NameProperty, name);
}

} // namespace vantora::ui
