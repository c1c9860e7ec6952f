/*
 * Decides, without writing anything, what becomes of each bitmap in a list when it is exported to
 * a folder. One pass in list order turns each selected bitmap into a step: to be written, damaged,
 * or refused with a reason. Frames already covered by their animation's first frame get no step. A
 * name is built, made unique against a set of lower-case names, and only then checked, so the
 * check sees the name that would really be used.
 */
#include "core/images/BitmapExportPlan.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/TextFunctions.h"

#include <algorithm>

namespace zev {

BitmapExportPlan PlanBitmapExport(const TextureList& bitmaps, const ExportOptions& options, std::string_view source,
                                  const std::set<const Texture*>& damaged, ExportNaming naming,
                                  std::span<const std::string> names)
{
    BitmapExportPlan plan;
    const std::string ext = ExportExtension(options.Format);
    const bool shortNames = naming == ExportNaming::Short;

    // With animations the first frame stands for the whole animation.
    std::set<const Texture*> inAnimation;
    if (options.Animations)
        for (const auto& t : bitmaps)
            if (t->frame == FirstFrame)
                for (const Texture* f : AnimationFrames(bitmaps, *t))
                    if (f != t.get())
                        inAnimation.insert(f);

    std::set<std::string> taken;
    for (const auto& t : bitmaps) {
        if (!names.empty() &&
            std::none_of(names.begin(), names.end(), [&](const std::string& n) { return EqualsNoCase(n, t->Name); }))
            continue;
        // A covered frame is dropped even when `names` lists it, since its animation's first frame
        // carries it.
        if (inAnimation.count(t.get()))
            continue;
        const bool whole = options.Animations && t->frame == FirstFrame;
        BitmapExportStep step;
        step.Bitmap = t.get();
        step.Row = whole ? ImageRow::Animation : t->frame >= FirstFrame ? ImageRow::Frame : ImageRow::Bitmap;
        // An animation is damaged as soon as one of its frames is. The first frame itself is
        // looked at first, then the others in order, and the first hit is the one reported.
        const Texture* missing = damaged.count(t.get()) ? t.get() : nullptr;
        if (!missing && whole)
            for (const Texture* f : AnimationFrames(bitmaps, *t))
                if (!missing && damaged.count(f))
                    missing = f;
        if (missing) {
            step.Kind = BitmapExportStep::What::Damaged;
            step.Missing = missing;
            plan.Steps.push_back(std::move(step));
            continue;
        }
        std::string fileName;
        try {
            fileName = shortNames ? SuggestFileName(*t, step.Row, options, source)
                                  : EngineFileName(*t, step.Row, options, source);
        } catch (const FormatError& e) {
            step.Kind = BitmapExportStep::What::Refused;
            step.Reason = e.what();
            plan.Steps.push_back(std::move(step));
            continue;
        }
        // Shortened names collide (door44 and door54 both give door4_NN); a later file must not
        // silently replace an earlier one, so it keeps its whole name instead.
        if (taken.count(LowerCase(fileName))) {
            // With engine names, stem and extension give the taken name again, so the loop below
            // goes on to "-2", "-3" and so on. With short names, frame 66 of "door" gives the
            // number 66 - 63 = 3.
            const std::string stem =
                shortNames ? t->Name + "_" + (whole ? std::string("anim") : IntToStrZero(t->frame - 63, 2))
                           : fileName.substr(0, fileName.size() - ext.size());
            fileName = stem + ext;
            for (int k = 2; taken.count(LowerCase(fileName)); ++k)
                fileName = stem + "-" + std::to_string(k) + ext;
            ++plan.Renamed;
        }
        // The name is reserved before it is checked, so a refused name also stays taken for later
        // bitmaps.
        taken.insert(LowerCase(fileName));
        if (!IsPlainFileName(fileName)) {
            step.Kind = BitmapExportStep::What::Refused;
            // The check is called again in its throwing form only to obtain the wording of the
            // reason.
            try {
                CheckPlainFileName(fileName, source);
            } catch (const Error& e) {
                step.Reason = e.what();
            }
            plan.Steps.push_back(std::move(step));
            continue;
        }
        step.FileName = std::move(fileName);
        plan.Steps.push_back(std::move(step));
    }
    return plan;
}

} // namespace zev
