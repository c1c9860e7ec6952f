#include "core/mission/HamCounts.h"

#include "core/base/ByteReader.h"
#include "core/base/Error.h"

namespace zev {

namespace {

// Record sizes of the table sections, as the engine reads them.
constexpr std::size_t TextureInfoSize = 20;
constexpr std::size_t VclipSize = 82;
constexpr std::size_t EffectSize = 130;
constexpr std::size_t WallAnimationSize = 126;
constexpr std::size_t RobotInfoSize = 480;
constexpr std::size_t JointSize = 8;
constexpr std::size_t WeaponSizeVersion2 = 118;
constexpr std::size_t WeaponSizeVersion3 = 125;
constexpr std::size_t PowerupSize = 16;
constexpr std::size_t PolygonModelSize = 734;

std::uint32_t Count(ByteReader& r, std::size_t recordSize, const char* what)
{
    const std::uint64_t at = r.FileOffset();
    const std::int32_t n = r.S32();
    if (n < 0 || (recordSize > 0 && static_cast<std::uint64_t>(n) * recordSize > r.Remaining()))
        ThrowFormat(r.Name(), std::string("the count of ") + what + " is not plausible (" + std::to_string(n) + ")", at);
    return static_cast<std::uint32_t>(n);
}

} // namespace

HamCounts ParseHamCounts(std::span<const std::uint8_t> bytes, const std::string& name)
{
    ByteReader r(bytes, name);
    r.Require(8, "the table file header");
    if (bytes[0] != 'H' || bytes[1] != 'A' || bytes[2] != 'M' || bytes[3] != '!')
        ThrowFormat(name, "not a table file (no \"HAM!\" signature)", 0);
    r.Skip(4);
    HamCounts c;
    c.Version = r.S32();
    if (c.Version < 2)
        ThrowFormat(name, "table file version " + std::to_string(c.Version) + " is older than the game reads", 4);
    if (c.Version < 3)
        r.Skip(4); // where its sounds start
    const std::uint32_t textures = Count(r, 2 + TextureInfoSize, "wall textures");
    c.TextureBitmaps.reserve(textures);
    for (std::uint32_t i = 0; i < textures; ++i)
        c.TextureBitmaps.push_back(r.U16());
    r.Skip(std::size_t{textures} * TextureInfoSize);
    r.Skip(std::size_t{Count(r, 2, "sounds")} * 2);
    r.Skip(std::size_t{Count(r, VclipSize, "animations")} * VclipSize);
    r.Skip(std::size_t{Count(r, EffectSize, "effects")} * EffectSize);
    r.Skip(std::size_t{Count(r, WallAnimationSize, "wall animations")} * WallAnimationSize);
    c.RobotTypes = Count(r, RobotInfoSize, "robots");
    r.Skip(std::size_t{c.RobotTypes} * RobotInfoSize);
    c.RobotJoints = Count(r, JointSize, "robot joints");
    r.Skip(std::size_t{c.RobotJoints} * JointSize);
    const std::size_t weaponSize = c.Version < 3 ? WeaponSizeVersion2 : WeaponSizeVersion3;
    r.Skip(std::size_t{Count(r, weaponSize, "weapons")} * weaponSize);
    r.Skip(std::size_t{Count(r, PowerupSize, "powerups")} * PowerupSize);
    c.PolygonModels = Count(r, PolygonModelSize, "polygon models");
    return c;
}

} // namespace zev
