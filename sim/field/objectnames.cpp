#include "sim/field/objectnames.h"

#include <array>

namespace {

struct ObjectNaming
{
    LifeObject object;
    const char *name;
    const char *shortName; // nullptr: the name
};

// In the order of LifeObject.
constexpr std::array namings{
    ObjectNaming{LifeObject::Block, "Block", nullptr},
    ObjectNaming{LifeObject::Beehive, "Bienenstock", nullptr},
    ObjectNaming{LifeObject::Loaf, "Laib", nullptr},
    ObjectNaming{LifeObject::Boat, "Boot", nullptr},
    ObjectNaming{LifeObject::Ship, "Schiff", nullptr},
    ObjectNaming{LifeObject::Tub, "Wanne", nullptr},
    ObjectNaming{LifeObject::Pond, "Teich", nullptr},
    ObjectNaming{LifeObject::LongBoat, "Langboot", nullptr},
    ObjectNaming{LifeObject::Barge, "Kahn", nullptr},
    ObjectNaming{LifeObject::Blinker, "Blinker", nullptr},
    ObjectNaming{LifeObject::Toad, "Kröte", nullptr},
    ObjectNaming{LifeObject::Beacon, "Leuchtfeuer", nullptr},
    ObjectNaming{LifeObject::Glider, "Gleiter", nullptr},
    ObjectNaming{LifeObject::LightweightSpaceship, "Segler", nullptr},
    ObjectNaming{LifeObject::Pulsar, "Pulsar", nullptr},
    ObjectNaming{LifeObject::GosperGliderGun, "Gosper-Gleiterkanone", "Gleiterkanone"},
    ObjectNaming{LifeObject::RPentomino, "R-Pentomino", nullptr},
    ObjectNaming{LifeObject::Acorn, "Eichel", nullptr},
    ObjectNaming{LifeObject::Diehard, "Diehard", nullptr},
};

constexpr bool inEnumOrder()
{
    for (std::size_t i = 0; i < namings.size(); ++i) {
        if (namings[i].object != LifeObject(i))
            return false;
    }
    return namings.size() == std::size_t(LifeObject::Diehard) + 1;
}
static_assert(inEnumOrder(), "one naming per object, in the order of LifeObject");

const ObjectNaming &namingOf(LifeObject object)
{
    return namings[std::size_t(object)];
}

} // namespace

QString lifeObjectName(LifeObject object)
{
    return QString::fromUtf8(namingOf(object).name);
}

QString lifeObjectShortName(LifeObject object)
{
    const ObjectNaming &naming = namingOf(object);
    return QString::fromUtf8(naming.shortName ? naming.shortName : naming.name);
}

QStringList lifeObjectNames()
{
    QStringList names;
    for (const ObjectNaming &naming : namings) {
        names << QString::fromUtf8(naming.name);
        if (naming.shortName)
            names << QString::fromUtf8(naming.shortName);
    }
    return names;
}

QStringList retiredLifeObjectNames()
{
    return {QStringLiteral("Brot"), QStringLiteral("langes Boot"), QStringLiteral("Bake")};
}
