/*
 * Builds complete table files in memory, so tests of reading, writing and text conversion need no
 * game data. A builder starts from MakeTableFile, appends zero-filled rows with AddRow and then
 * writes single fields by name through SetField, so a field it does not mention stays zero. Zero
 * is a real row number, which is why many reference fields are set to -1 or 255 by hand. Byte
 * blocks such as model data are put into the row or file directly, and the size fields beside them
 * are set to agree.
 */
#pragma once
// Small table files made in code: a few rows in each table, values that point where they may.
#include "core/tables/TableFile.h"

#include <string_view>

namespace zev::test {

// Find's result is dereferenced unchecked, so `field` must exist in `s`, and `s` must be the
// schema the row was sized for. `i` picks the element of a list field and stays 0 for single
// values.
inline void SetField(const TableSchema& s, TableRow& row, std::string_view field, std::int64_t v, std::size_t i = 0)
{
    SetValue(*s.Find(field), row, v, i);
}

// The table must already exist in the file, and its schema decides how many zero bytes the row
// gets. The reference points into Rows, so finish one row before adding the next to the same
// table, as the builders below do.
inline TableRow& AddRow(TableFile& f, std::string_view table)
{
    GameTable& t = *f.Find(table);
    t.Rows.push_back(TableRow{std::vector<std::uint8_t>(t.Schema->RowSize(), 0), {}, 0});
    return t.Rows.back();
}

// A main file with one or two rows per table, every reference inside its table.
inline TableFile SmallHam(std::int32_t version)
{
    TableFile f = MakeTableFile(TableFileKind::Ham, version);
    namespace s = schemas;
    for (int i = 0; i < 2; ++i) {
        TableRow& tex = AddRow(f, "textures");
        SetField(s::Textures(), tex, "bitmap", 1 + i);
        SetField(s::Textures(), tex, "eclip", -1);
        // Texture 0 names texture 1 as its destroyed form and texture 1 ends the chain with -1, so
        // both a used and an unused reference are covered.
        SetField(s::Textures(), tex, "destroyed", i == 0 ? 1 : -1);
        SetField(s::Textures(), tex, "lighting", 0x8000);
    }
    TableRow& snd = AddRow(f, "sounds");
    // Only versions below 3 get a sound_files row further down, so only there can the sound point
    // at row 0. Version 3 has nothing to point at and takes 255.
    SetField(s::SoundMap(), snd, "sound_file", version < 3 ? 0 : 255);
    SetField(s::SoundMap(), snd, "alt_sound", 255);
    TableRow& vc = AddRow(f, "vclips");
    SetField(s::Vclips(), vc, "num_frames", 2);
    SetField(s::Vclips(), vc, "sound", -1);
    // Two frames are declared, so elements 0 and 1 are filled with bitmaps 1 and 2 and the rest
    // stay 0. The bitmap name test looks for exactly this start of the list.
    SetField(s::Vclips(), vc, "frames", 1, 0);
    SetField(s::Vclips(), vc, "frames", 2, 1);
    TableRow& wc = AddRow(f, "wclips");
    SetField(s::Wclips(), wc, "num_frames", 1);
    SetField(s::Wclips(), wc, "open_sound", -1);
    SetField(s::Wclips(), wc, "close_sound", 0);
    for (int i = 0; i < 2; ++i) {
        TableRow& j = AddRow(f, "joints");
        SetField(s::Joints(), j, "joint", i);
        SetField(s::Joints(), j, "angles", 0x4000, 2);
    }
    for (int i = 0; i < 2; ++i) {
        TableRow& m = AddRow(f, "models");
        // The last byte differs per model, so swapped model data would show. model_data_size must
        // equal the length of this block, here 4.
        m.Blob = {1, 2, 3, static_cast<std::uint8_t>(i)};
        SetField(s::Models(), m, "model_data_size", 4);
        SetField(s::Models(), m, "n_models", 1);
        SetField(s::Models(), m, "submodel_parents", 255);
        SetField(s::Models(), m, "n_textures", 1);
        SetField(s::Models(), m, "first_texture", i);
        SetField(s::Models(), m, "dying_model", i == 0 ? 1 : -1);
        SetField(s::Models(), m, "dead_model", -1);
    }
    TableRow& r = AddRow(f, "robots");
    SetField(s::Robots(), r, "model_num", 0);
    SetField(s::Robots(), r, "exp1_vclip", 0);
    SetField(s::Robots(), r, "exp1_sound", 0);
    SetField(s::Robots(), r, "exp2_vclip", -1);
    SetField(s::Robots(), r, "exp2_sound", -1);
    SetField(s::Robots(), r, "weapon_type", 0);
    SetField(s::Robots(), r, "weapon_type2", 255);
    SetField(s::Robots(), r, "n_guns", 1);
    // Fixed point with 16 fraction bits: 30 << 16 is 1966080, which the text form writes as 30.0.
    SetField(s::Robots(), r, "strength", 30 << 16);
    SetField(s::Robots(), r, "see_sound", 0);
    SetField(s::Robots(), r, "attack_sound", 255);
    SetField(s::Robots(), r, "claw_sound", 255);
    SetField(s::Robots(), r, "taunt_sound", 255);
    SetField(s::Robots(), r, "deathroll_sound", 255);
    SetField(s::Robots(), r, "animation_joints", 2, 0);
    SetField(s::Robots(), r, "animation_joints", 0, 1);
    SetField(s::Robots(), r, "check_value", 0xabcd);
    TableRow& w = AddRow(f, "weapons");
    // The weapon layout depends on the version, so the same schema must serve for the whole row.
    // The other tables here use one schema for both versions.
    const auto& ws = s::Weapons(version);
    SetField(ws, w, "model_num", -1);
    SetField(ws, w, "model_num_inner", -1);
    for (auto name : {"flash_vclip", "robot_hit_vclip", "wall_hit_vclip", "weapon_vclip"})
        SetField(ws, w, name, -1);
    for (auto name : {"flash_sound", "robot_hit_sound", "wall_hit_sound"})
        SetField(ws, w, name, 0);
    SetField(ws, w, "bitmap", 2);
    SetField(ws, w, "picture", 3);
    // Written for version 3 only: SetField cannot cope with a name that the chosen schema lacks.
    if (version >= 3) {
        SetField(ws, w, "children", -1);
        SetField(ws, w, "hires_picture", 3);
    }
    // Only the fifth element is set, so a list written back in the wrong order would change the
    // bytes.
    SetField(ws, w, "strength", 9 << 16, 4);
    TableRow& p = AddRow(f, "powerups");
    SetField(s::Powerups(), p, "vclip", 0);
    SetField(s::Powerups(), p, "hit_sound", -1);
    TableRow& g = AddRow(f, "gauges");
    SetField(s::Gauges(), g, "bitmap", 1);
    SetField(s::Gauges(), g, "hires_bitmap", 2);
    for (int i = 0; i < 2; ++i) {
        TableRow& o = AddRow(f, "object_bitmaps");
        SetField(s::ObjBitmaps(), o, "bitmap", 1 + i);
        SetField(s::ObjBitmaps(), o, "pointer", i);
    }
    // No AddRow here: the ship table already has its single row when MakeTableFile returns, and so
    // do marker_model and exit_models below. Adding another would leave row 0 unset.
    TableRow& ship = f.Find("ship")->Rows[0];
    SetField(s::Ship(), ship, "model_num", 1);
    SetField(s::Ship(), ship, "explosion_vclip", 0);
    SetField(s::Ship(), ship, "mass", 4 << 16);
    TableRow& c = AddRow(f, "cockpits");
    SetField(s::Cockpits(), c, "bitmap", 3);
    SetField(s::MarkerModel(), f.Find("marker_model")->Rows[0], "model_num", -1);
    TableRow& re = AddRow(f, "reactors");
    SetField(s::Reactors(), re, "model_num", 1);
    SetField(s::Reactors(), re, "n_guns", 2);
    if (version < 3) {
        SetField(s::ExitModels(), f.Find("exit_models")->Rows[0], "exit_model", 0);
        SetField(s::ExitModels(), f.Find("exit_models")->Rows[0], "destroyed_exit_model", 1);
        TableRow& sf = AddRow(f, "sound_files");
        const std::string name = "laser03";
        // The name sits at the start of the row. Its 7 characters are copied without a terminator,
        // and the zeros from AddRow end it.
        std::copy(name.begin(), name.end(), sf.Bytes.begin());
        SetField(s::SoundFiles(), sf, "length", 6);
        SetField(s::SoundFiles(), sf, "data_length", 6);
        // Six bytes, matching both length fields of the only sound above.
        f.SoundData = {0x80, 0x81, 0x82, 0x83, 0x84, 0x85};
    }
    for (int i = 0; i < 3; ++i)
        SetField(s::BitmapTranslations(), AddRow(f, "bitmap_translations"), "bitmap", i);
    return f;
}

// A level's robot file replacing robot 0 and joint 1, both inside SmallHam.
inline TableFile SmallHxm()
{
    TableFile f = MakeTableFile(TableFileKind::Hxm, 1);
    namespace s = schemas;
    TableRow& r = AddRow(f, "robots");
    // In this kind of file a row says by its index which row of the main file it replaces; its own
    // position in the table means nothing.
    SetField(s::RobotReplacements(), r, "index", 0);
    SetField(s::RobotReplacements(), r, "model_num", 1);
    SetField(s::RobotReplacements(), r, "weapon_type2", 255);
    for (auto name : {"exp1_vclip", "exp1_sound", "exp2_vclip", "exp2_sound"})
        SetField(s::RobotReplacements(), r, name, -1);
    for (auto name : {"see_sound", "attack_sound", "claw_sound", "taunt_sound", "deathroll_sound"})
        SetField(s::RobotReplacements(), r, name, 255);
    SetField(s::RobotReplacements(), r, "strength", 100 << 16);
    TableRow& j = AddRow(f, "joints");
    SetField(s::JointReplacements(), j, "index", 1);
    SetField(s::JointReplacements(), j, "angles", -0x2000, 1);
    TableRow& m = AddRow(f, "models");
    SetField(s::ModelReplacements(), m, "index", 1);
    // Three bytes, with the size field set to match. The text test swaps this block for a longer
    // one and checks the size again.
    m.Blob = {9, 8, 7};
    SetField(s::ModelReplacements(), m, "model_data_size", 3);
    SetField(s::ModelReplacements(), m, "dying_model", -1);
    SetField(s::ModelReplacements(), m, "dead_model", -1);
    TableRow& o = AddRow(f, "object_bitmaps");
    SetField(s::ObjBitmapReplacements(), o, "index", 1);
    SetField(s::ObjBitmapReplacements(), o, "bitmap", 2);
    // Bitmap and pointer are separate tables here, each row with its own index, while SmallHam
    // keeps both values in one object_bitmaps row.
    TableRow& op = AddRow(f, "object_bitmap_pointers");
    SetField(s::ObjBitmapPointerReplacements(), op, "index", 1);
    SetField(s::ObjBitmapPointerReplacements(), op, "pointer", 0);
    return f;
}

// A mission's extra robots: one weapon, one robot with its model.
inline TableFile SmallExtraHam()
{
    TableFile f = MakeTableFile(TableFileKind::ExtraHam, 1);
    namespace s = schemas;
    TableRow& w = AddRow(f, "weapons");
    // These rows use the version 3 weapon layout although the file itself is version 1.
    for (auto name : {"model_num", "model_num_inner", "children"})
        SetField(s::Weapons(3), w, name, -1);
    for (auto name : {"flash_vclip", "robot_hit_vclip", "wall_hit_vclip", "weapon_vclip"})
        SetField(s::Weapons(3), w, name, -1);
    TableRow& r = AddRow(f, "robots");
    // This file has a single model row, so 166 cannot be a row number within it. The same goes for
    // weapon 62 and pointer 422 below.
    SetField(s::Robots(), r, "model_num", 166);
    SetField(s::Robots(), r, "weapon_type", 62);
    SetField(s::Robots(), r, "weapon_type2", 255);
    for (auto name : {"exp1_vclip", "exp1_sound", "exp2_vclip", "exp2_sound"})
        SetField(s::Robots(), r, name, -1);
    for (auto name : {"see_sound", "attack_sound", "claw_sound", "taunt_sound", "deathroll_sound"})
        SetField(s::Robots(), r, name, 255);
    TableRow& m = AddRow(f, "models");
    m.Blob = {5, 5};
    SetField(s::Models(), m, "model_data_size", 2);
    SetField(s::Models(), m, "dying_model", -1);
    SetField(s::Models(), m, "dead_model", -1);
    SetField(s::ObjBitmapsOnly(), AddRow(f, "object_bitmaps"), "bitmap", 3);
    SetField(s::ObjBitmapPointers(), AddRow(f, "object_bitmap_pointers"), "pointer", 422);
    // A byte that belongs to no table. The round trip test compares whole files, so it fails if
    // this is dropped.
    f.Tail = {0xee};
    return f;
}

} // namespace zev::test
