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

// The values of the series chart are too many for one value: its
// description lists them.
class AccessibleSeriesChart : public QAccessibleWidget
{
public:
    explicit AccessibleSeriesChart(SeriesChart *chart)
        : QAccessibleWidget(chart, QAccessible::Chart)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description)
            return static_cast<SeriesChart *>(widget())->description();
        return QAccessibleWidget::text(t);
    }
};

class AccessibleField : public QAccessibleWidget
{
public:
    explicit AccessibleField(TPaintBox *field)
        : QAccessibleWidget(field, QAccessible::Graphic)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description)
            return static_cast<TPaintBox *>(widget())->description();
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
        return new AccessibleSeriesChart(static_cast<SeriesChart *>(object));
    if (className == QLatin1String("TPaintBox"))
        return new AccessibleField(static_cast<TPaintBox *>(object));
    return nullptr;
}
