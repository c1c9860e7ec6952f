// A level's HXM as the game applies it: "HXM!", a version of 1 or more, then replaced robots,
// joints, models and object bitmaps, each by number; a number out of range stops the game.
#include "core/base/ByteReader.h"
#include "core/base/Error.h"
#include "core/mission/MissionRules.h"

namespace zev {

namespace {

constexpr std::size_t RobotInfoSize = 480;
constexpr std::size_t JointSize = 8;
constexpr std::size_t PolygonModelSize = 734;

} // namespace

void CheckLevelHxm(MissionCheckState& state, const FoundFile& hxm)
{
    const Bytes bytes = state.Sources.Read(hxm);
    if (bytes.size() < 8 || bytes[0] != 'H' || bytes[1] != 'X' || bytes[2] != 'M' || bytes[3] != '!') {
        state.Add(FindingSeverity::Error, "no \"HXM!\" signature: the game stops (\"ID of HXM! file incorrect\")", hxm, 0);
        return;
    }
    ByteReader r(bytes, hxm.Entry.empty() ? hxm.File : hxm.Entry);
    r.Skip(4);
    const std::int32_t version = r.S32();
    if (version < 1) {
        state.Add(FindingSeverity::Error, "HXM version " + std::to_string(version) + ": the game stops (\"too old\")", hxm, 4);
        return;
    }
    const HamCounts* ham = state.Ham ? &*state.Ham : nullptr;
    if (!ham)
        state.Add(FindingSeverity::Note, "no table file: the HXM's robot, joint and model numbers were not checked", hxm);
    auto outOfRange = [&](const char* what, std::uint64_t n, std::uint64_t limit, std::uint64_t at) {
        state.Add(FindingSeverity::Error,
                  std::string(what) + " number " + std::to_string(n) + " is out of range 0.." + std::to_string(limit - 1) +
                      ": the game stops",
                  hxm, at);
    };
    try {
        const std::int32_t robots = r.S32();
        for (std::int32_t i = 0; i < robots; ++i) {
            const std::uint64_t at = r.FileOffset();
            const std::uint32_t n = r.U32();
            if (ham && n >= ham->RobotTypes)
                outOfRange("robot", n, ham->RobotTypes, at);
            r.Skip(RobotInfoSize);
        }
        const std::int32_t joints = r.S32();
        for (std::int32_t i = 0; i < joints; ++i) {
            const std::uint64_t at = r.FileOffset();
            const std::uint32_t n = r.U32();
            if (ham && n >= ham->RobotJoints)
                outOfRange("robot joint", n, ham->RobotJoints, at);
            r.Skip(JointSize);
        }
        const std::int32_t models = r.S32();
        for (std::int32_t i = 0; i < models; ++i) {
            const std::uint64_t at = r.FileOffset();
            const std::uint32_t n = r.U32();
            if (ham && n >= ham->PolygonModels)
                outOfRange("polygon model", n, ham->PolygonModels, at);
            r.Require(PolygonModelSize, "a polygon model");
            ByteReader sizeReader(r.All().subspan(r.Position() + 4, 4));
            const std::uint32_t dataSize = sizeReader.U32();
            r.Skip(PolygonModelSize);
            r.Skip(dataSize);
            r.Skip(8); // the dying and dead model numbers
        }
        const std::int32_t objectBitmaps = r.S32();
        for (std::int32_t i = 0; i < objectBitmaps; ++i) {
            const std::uint64_t at = r.FileOffset();
            const std::uint32_t n = r.U32();
            if (n >= MaxObjectBitmaps)
                outOfRange("object bitmap", n, MaxObjectBitmaps, at);
            r.Skip(2);
        }
        const std::int32_t pointers = r.S32();
        for (std::int32_t i = 0; i < pointers; ++i) {
            const std::uint64_t at = r.FileOffset();
            const std::uint32_t n = r.U32();
            if (n >= MaxObjectBitmaps)
                outOfRange("object bitmap pointer", n, MaxObjectBitmaps, at);
            const std::int16_t target = r.S16();
            if (target < 0 || static_cast<std::uint32_t>(target) >= MaxObjectBitmaps)
                outOfRange("object bitmap", static_cast<std::uint16_t>(target), MaxObjectBitmaps, at + 4);
        }
    } catch (const FormatError& e) {
        state.Add(FindingSeverity::Error, std::string("the HXM ends early: ") + e.what(), hxm);
    }
}

} // namespace zev
