#include "view/accessibleviews.h"

#include "view/gauge.h"
#include "view/paintbox.h"
#include "view/populationchart.h"
#include "view/serieschart.h"

#include <QAccessibleWidget>

namespace {

// A widget whose value assistive technology reads, but cannot change.
class ReadOnlyValue : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    void setCurrentValue(const QVariant &) override {}
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }
};

class AccessibleGauge : public ReadOnlyValue
{
public:
    explicit AccessibleGauge(TGauge *gauge)
        : ReadOnlyValue(gauge, QAccessible::ProgressBar)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return gauge()->text();
        return ReadOnlyValue::text(t);
    }
    QVariant currentValue() const override { return gauge()->progress(); }
    QVariant maximumValue() const override { return 100; }

private:
    TGauge *gauge() const { return static_cast<TGauge *>(widget()); }
};

class AccessibleChart : public ReadOnlyValue
{
public:
    explicit AccessibleChart(PopulationChart *chart)
        : ReadOnlyValue(chart, QAccessible::Chart)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return chart()->summary();
        return ReadOnlyValue::text(t);
    }
    QVariant currentValue() const override { return chart()->liveCells(); }
    QVariant maximumValue() const override { return chart()->scale(); }

private:
    PopulationChart *chart() const { return static_cast<PopulationChart *>(widget()); }
};

// A view that assistive technology reads through its description(): the
// field, and the series chart, whose values are too many for one value.
template <typename View>
class AccessibleDescribedView : public QAccessibleWidget
{
public:
    AccessibleDescribedView(View *view, QAccessible::Role role)
        : QAccessibleWidget(view, role)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description)
            return static_cast<View *>(widget())->description();
        return QAccessibleWidget::text(t);
    }
};

} // namespace

QAccessibleInterface *accessibleView(const QString &className, QObject *object)
{
    if (className == QLatin1String("TGauge"))
        return new AccessibleGauge(static_cast<TGauge *>(object));
    if (className == QLatin1String("PopulationChart"))
        return new AccessibleChart(static_cast<PopulationChart *>(object));
    if (className == QLatin1String("SeriesChart"))
        return new AccessibleDescribedView<SeriesChart>(static_cast<SeriesChart *>(object), QAccessible::Chart);
    if (className == QLatin1String("TPaintBox"))
        return new AccessibleDescribedView<TPaintBox>(static_cast<TPaintBox *>(object), QAccessible::Graphic);
    return nullptr;
}
