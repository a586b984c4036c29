// Reading partc recipes: <psys>, <emitter> and <sprite> elements under the root, every field of both file formats.
#include "ParticleRecipe.h"

#include "framework/XmlDocument.h"
#include "framework/cMemoryStream.h"
#include "particles/cParticleModifierFactory.h"
#include "particles/cParticleModifierOf.h"
#include "platform/CLocaleNumbers.h"

#include <cmath>
#include <cstring>
#include <map>

namespace partc {
namespace {

// A property's number is its index in this table; for example "Size" is 7. ParseName depends on
// this order.
const char* const kPropertyNames[] = {"PositionOffset",
                                      "Velocity",
                                      "Acceleration",
                                      "Rotation",
                                      "AngularVelocity",
                                      "AngularAcceleration",
                                      "AccelerationScale",
                                      "Size",
                                      "Colour",
                                      "EmissionRate",
                                      "Lifetime",
                                      "PositionOffsetX",
                                      "PositionOffsetY",
                                      "PositionOffsetZ",
                                      "VelocityX",
                                      "VelocityY",
                                      "VelocityZ",
                                      "AccelerationX",
                                      "AccelerationY",
                                      "AccelerationZ",
                                      "SpawnBox"};
// A value source's number is its index here; for example "ParticleCurve" is 6.
const char* const kSourceNames[] = {"EmitterCurve",  "EmitterRange",      "EmitterRandomRange",
                                    "EmitterPulse",  "EmitterPulseRange", "EmitterPulseRandomRange",
                                    "ParticleCurve", "ParticleRange",     "ParticleRandomRange"};

// Holds a reference to the caller's error string. Every check writes its message there through
// Fail and returns false, so nested readers can end with return Fail(...) and the first problem
// found is the one reported.
class Reader {
public:
    explicit Reader(std::string& error) : error_(error) {}

    // Builds messages such as <psys name="smoke">: "baseSize" needs 1 number(s). The name part is
    // left out when the element has no name.
    bool Fail(const XmlNode& node, const std::string& what) {
        const std::string name = GetXmlAttribute(&node, "name", "");
        error_ = "<" + node.name + (name.empty() ? "" : " name=\"" + name + "\"") + ">: " + what;
        return false;
    }

    // Whitespace-separated numbers; exactly count of them.
    bool Numbers(const XmlNode& node, const std::string& attribute, float* out, int count) {
        // A missing attribute is an error here, so callers that treat an attribute as optional
        // check FindAttribute first. On failure, numbers already parsed have been stored in out.
        const XmlNode* found = node.FindAttribute(attribute);
        if (!found)
            return Fail(node, "the attribute \"" + attribute + "\" is missing");
        const char* text = found->text.c_str();
        for (int i = 0; i < count; ++i) {
            const char* end = nullptr;
            const double value = plat::ParseDoubleC(text, &end);
            // end equal to text means nothing numeric could be read at this point.
            if (end == text)
                return Fail(node, "\"" + attribute + "\" needs " + std::to_string(count) + " number(s)");
            out[i] = static_cast<float>(value);
            text = end;
        }
        // Trailing whitespace is allowed; any other leftover character means too many values were
        // given.
        while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
            ++text;
        if (*text)
            return Fail(node, "\"" + attribute + "\" has more than " + std::to_string(count) + " number(s)");
        return true;
    }

    // Parses the value as a float, then requires it to be whole, so "3.5" is refused and "3" gives
    // 3. Because the value passes through a float, whole numbers above 2^24 are rounded before the
    // check.
    bool Integer(const XmlNode& node, const std::string& attribute, int32_t& out) {
        float value = 0.0f;
        if (!Numbers(node, attribute, &value, 1))
            return false;
        if (value != std::floor(value))
            return Fail(node, "\"" + attribute + "\" must be a whole number");
        out = static_cast<int32_t>(value);
        return true;
    }

    bool Flag(const XmlNode& node, const std::string& attribute, bool& out) {
        // A missing attribute counts as false. Only the exact texts true, false, 1 and 0 are
        // accepted.
        const std::string text = GetXmlAttribute(&node, attribute, "false");
        if (text != "true" && text != "false" && text != "1" && text != "0")
            return Fail(node, "\"" + attribute + "\" must be true or false");
        out = text == "true" || text == "1";
        return true;
    }

    // Every numeric attribute is optional; an absent one leaves the value the cParticleDesc
    // already holds. Only <stop> and <clip> children are allowed, and both are appended in
    // document order.
    bool Psys(const XmlNode& node, cParticleDesc& d) {
        d.textureName = GetXmlAttribute(&node, "texture", "");
        struct Field {
            const char* name;
            float* value;
            int count;
        };
        const Field fields[] = {{"emissionInterval", &d.emissionInterval, 1},
                                {"spinPeriodScale", &d.spinPeriodScale, 1},
                                {"emitWindowStart", &d.emitWindowStart, 1},
                                {"emitWindowLength", &d.emitWindowLength, 1},
                                {"baseLifetime", &d.baseLifetime, 1},
                                {"lifetimeSpread", &d.lifetimeSpread, 1},
                                {"baseSpeed", &d.baseSpeed, 1},
                                {"speedSpread", &d.speedSpread, 1},
                                {"baseSize", &d.baseSize, 1},
                                {"sizeSpread", &d.sizeSpread, 1},
                                {"spinPeriodSpread", &d.spinPeriodSpread, 1},
                                {"baseAngle", &d.baseAngle, 1},
                                {"angleSpread", &d.angleSpread, 1},
                                {"polarAngle", &d.polarAngle, 1},
                                {"polarAngleSpread", &d.polarAngleSpread, 1},
                                {"azimuthAngle", &d.azimuthAngle, 1},
                                {"azimuthAngleSpread", &d.azimuthAngleSpread, 1},
                                {"direction", &d.direction.x, 3},
                                {"gravity", &d.gravity.x, 3},
                                {"coneSpread", &d.coneSpread, 1},
                                {"growTime", &d.growTime, 1},
                                {"shrinkTime", &d.shrinkTime, 1}};
        // Entries with a count of 3 write three floats starting at the x member, so the y and z
        // members must follow it in memory.
        for (const Field& field : fields)
            if (node.FindAttribute(field.name) && !Numbers(node, field.name, field.value, field.count))
                return false;
        struct IntField {
            const char* name;
            void* value;
        };
        const IntField ints[] = {{"particlesPerEmission", &d.particlesPerEmission},
                                 {"spinPeriod", &d.spinPeriod},
                                 {"directionMode", &d.directionMode},
                                 {"reserved0", &d.reserved0}};
        for (const IntField& field : ints) {
            int32_t value = 0;
            if (!node.FindAttribute(field.name))
                continue;
            if (!Integer(node, field.name, value))
                return false;
            // Copies the four bytes of the int32 into the target through a void pointer, so each
            // listed field must be 4 bytes wide.
            std::memcpy(field.value, &value, 4);
        }
        if (node.FindAttribute("reserved1")) {
            float words[6];
            if (!Numbers(node, "reserved1", words, 6))
                return false;
            // The six values are read as floats and then converted, so any fractional part is
            // dropped.
            for (int i = 0; i < 6; ++i)
                d.reserved1[i] = static_cast<uint32_t>(words[i]);
        }
        for (const XmlNode* child = node.firstChild; child; child = child->next) {
            if (child->name == "stop") {
                cParticleColourStop stop;
                float colour[4];
                // A stop needs a time and a colour of four numbers in red, green, blue, alpha
                // order.
                if (!Numbers(*child, "time", &stop.time, 1) || !Numbers(*child, "colour", colour, 4))
                    return false;
                stop.red = colour[0];
                stop.green = colour[1];
                stop.blue = colour[2];
                stop.alpha = colour[3];
                d.colourStops.push_back(stop);
            } else if (child->name == "clip") {
                cParticleClip clip;
                clip.name = GetXmlAttribute(child, "name", "");
                if (clip.name.empty())
                    return Fail(*child, "a clip needs a name");
                // A clip must have a name and a duration; "loop" is optional and defaults to
                // false.
                if (!Numbers(*child, "duration", &clip.duration, 1) || !Flag(*child, "loop", clip.loop))
                    return false;
                d.clips.push_back(clip);
            } else {
                return Fail(*child, "unknown element in <psys> (stop or clip expected)");
            }
        }
        return true;
    }

    // Each <key> child needs a time and a value. The value needs 1 number for scalar keys, 3 for
    // vector keys and 4 for colour keys. Keys are appended in document order and are not sorted by
    // time here.
    template <class Key> bool Keys(const XmlNode& node, cParticleCurve<Key>& curve) {
        for (const XmlNode* child = node.firstChild; child; child = child->next) {
            if (child->name != "key")
                return Fail(*child, "unknown element in <modifier> (key expected)");
            Key key;
            if (!Numbers(*child, "time", &key.time, 1))
                return false;
            bool ok;
            if constexpr (std::is_same_v<Key, cScalarKey>) {
                ok = Numbers(*child, "value", &key.value, 1);
            } else if constexpr (std::is_same_v<Key, cVectorKey>) {
                ok = Numbers(*child, "value", &key.value.x, 3);
            } else {
                float c[4];
                ok = Numbers(*child, "value", c, 4);
                key.value = cColor{c[0], c[1], c[2], c[3]};
            }
            if (!ok)
                return false;
            curve.keys.push_back(key);
        }
        return true;
    }

    bool Modifiers(const XmlNode* list, cEmitterDesc::ModifierList& out) {
        // A missing <emitter_modifiers> or <particle_modifiers> section is allowed and leaves the
        // list empty.
        if (!list)
            return true;
        for (const XmlNode* child = list->firstChild; child; child = child->next) {
            if (child->name != "modifier")
                return Fail(*child, "unknown element in <" + list->name + "> (modifier expected)");
            const int property = ParsePropertyName(GetXmlAttribute(child, "property", ""));
            const int source = ParseSourceName(GetXmlAttribute(child, "source", ""));
            // The property is checked before the source, so when both are bad the message names
            // the property.
            if (property < 0)
                return Fail(*child, "unknown property \"" + GetXmlAttribute(child, "property", "") + "\"");
            if (source < 0)
                return Fail(*child, "unknown value source \"" + GetXmlAttribute(child, "source", "") + "\"");
            bool alternative = false;
            if (!Flag(*child, "alternative", alternative))
                return false;
            auto modifier = cParticleModifierFactory::Instance()->Create(property, source, alternative);
            bool ok;
            // The key type comes from the object the factory creates. The code tries scalar keys,
            // then vector keys, and otherwise reads colour keys.
            if (auto* scalar = dynamic_cast<cKeyedParticleModifier<cScalarKey>*>(modifier.get()))
                ok = Keys(*child, scalar->keys);
            else if (auto* vector = dynamic_cast<cKeyedParticleModifier<cVectorKey>*>(modifier.get()))
                ok = Keys(*child, vector->keys);
            else
                ok = Keys(*child, dynamic_cast<cKeyedParticleModifier<cColorKey>*>(modifier.get())->keys);
            if (!ok)
                return false;
            out.push_back(std::move(modifier));
        }
        return true;
    }

    // "loop" is optional and defaults to false. Each <desc> child becomes one cEmitterDesc, in
    // document order. Only its two modifier sections are read; any other children of a <desc> are
    // not looked at.
    bool Emitter(const XmlNode& node, cEmitterSet& set) {
        set.textureName = GetXmlAttribute(&node, "texture", "");
        set.animationName = GetXmlAttribute(&node, "animation", "");
        if (!Flag(node, "loop", set.looping))
            return false;
        for (const XmlNode* child = node.firstChild; child; child = child->next) {
            if (child->name != "desc")
                return Fail(*child, "unknown element in <emitter> (desc expected)");
            auto desc = std::make_unique<cEmitterDesc>();
            if (!Modifiers(child->FindChildByPath("emitter_modifiers"), desc->emitterModifiers) ||
                !Modifiers(child->FindChildByPath("particle_modifiers"), desc->particleModifiers))
                return false;
            set.descs.push_back(std::move(desc));
        }
        return true;
    }

    bool SpriteOf(const XmlNode& node, Sprite& sprite) {
        sprite.name = GetXmlAttribute(&node, "name", "");
        float colour[3] = {1.0f, 1.0f, 1.0f};
        if (node.FindAttribute("colour") && !Numbers(node, "colour", colour, 3))
            return false;
        sprite.red = colour[0];
        sprite.green = colour[1];
        sprite.blue = colour[2];
        if (node.FindAttribute("size") && !Integer(node, "size", sprite.size))
            return false;
        // The size is range-checked even when the attribute is absent; the default of 32 passes.
        if (sprite.size < 2 || sprite.size > 512)
            return Fail(node, "\"size\" must lie between 2 and 512");
        if (node.FindAttribute("falloff") && !Numbers(node, "falloff", &sprite.falloff, 1))
            return false;
        if (node.FindAttribute("rays") && !Integer(node, "rays", sprite.rays))
            return false;
        return true;
    }

private:
    std::string& error_;
};

// First looks for an exact, case-sensitive name match, then accepts a whole number from 0 to
// count-1. For example "7" and "7.0" both give 7, while "7.5", "-1", count itself or "Size " with
// a trailing space give -1.
int ParseName(const std::string& text, const char* const* names, int count) {
    for (int i = 0; i < count; ++i)
        if (text == names[i])
            return i;
    const char* end = nullptr;
    const double value = plat::ParseDoubleC(text.c_str(), &end);
    if (end != text.c_str() && *end == 0 && value >= 0 && value < count && value == std::floor(value))
        return static_cast<int>(value);
    return -1;
}

} // namespace

int ParsePropertyName(const std::string& text) {
    return ParseName(text, kPropertyNames, ParticleProperty::kCount);
}

int ParseSourceName(const std::string& text) {
    return ParseName(text, kSourceNames, ValueSource::kCount);
}

// The recipe's particles, emitters and sprites are appended, and whatever was added before a
// failure stays in recipe.
bool ReadRecipe(const std::string& xml, Recipe& recipe, std::string& error) {
    cMemoryStream stream;
    stream.Write(xml.data(), static_cast<uint32_t>(xml.size()));
    // The stream is rewound after writing so the document reads from the first byte.
    stream.Seek(0, cStream::kSeekBegin);
    XmlDocument document;
    if (!document.Read(stream)) {
        error = "the recipe is not well-formed XML";
        return false;
    }
    Reader reader(error);
    std::map<std::string, bool> seen;
    for (const XmlNode* node = document.GetRoot().firstChild; node; node = node->next) {
        const std::string name = GetXmlAttribute(node, "name", "");
        if (name.empty())
            return reader.Fail(*node, "a name is needed");
        // Names must be unique within one element kind only: a psys "fire" and an emitter "fire"
        // can coexist, but two psys "fire" fail. The name is checked before the kind, so an
        // unknown element without a name reports the missing name.
        if (seen[node->name + "/" + name])
            return reader.Fail(*node, "the name is used twice");
        seen[node->name + "/" + name] = true;
        if (node->name == "psys") {
            cParticleDesc desc;
            if (!reader.Psys(*node, desc))
                return false;
            recipe.particles.emplace_back(name, std::move(desc));
        } else if (node->name == "emitter") {
            auto set = std::make_unique<cEmitterSet>();
            if (!reader.Emitter(*node, *set))
                return false;
            recipe.emitters.emplace_back(name, std::move(set));
        } else if (node->name == "sprite") {
            Sprite sprite;
            if (!reader.SpriteOf(*node, sprite))
                return false;
            recipe.sprites.push_back(sprite);
        } else {
            return reader.Fail(*node, "unknown element (psys, emitter or sprite expected)");
        }
    }
    return true;
}

// Produces size x size pixels. Only alpha varies across the sprite; red, green and blue are the
// sprite's colour everywhere.
std::vector<uint32_t> DrawSprite(const Sprite& sprite) {
    const int n = sprite.size;
    std::vector<uint32_t> pixels(static_cast<size_t>(n) * n);
    const float centre = 0.5f * static_cast<float>(n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres are mapped so that 0 is the sprite's centre and 1 is the edge of the
            // inscribed circle. With n = 32 the centre is 16, and x = 0 gives (0.5 - 16) / 16 =
            // -0.96875.
            const float dx = (static_cast<float>(x) + 0.5f - centre) / centre;
            const float dy = (static_cast<float>(y) + 0.5f - centre) / centre;
            float r = std::sqrt(dx * dx + dy * dy);
            if (sprite.rays > 0) {
                // Rays: the radius shrinks between the spikes.
                const float angle = std::atan2(dy, dx);
                // |cos(rays/2 * angle)| peaks once every 2*pi/rays, which gives rays spikes. The
                // divisor runs from 1 on a spike down to 0.45 between spikes. The visible radius
                // therefore reaches the rim along each spike but only 0.45 between them.
                const float spike = std::pow(std::fabs(std::cos(0.5f * sprite.rays * angle)), 8.0f);
                r /= 0.45f + 0.55f * spike;
            }
            // The fade is (1 - r)^falloff inside the circle and 0 outside it. With falloff 2 and r
            // = 0.5 the fade is 0.25, which gives alpha lround(63.75) = 64.
            const float fade = r >= 1.0f ? 0.0f : std::pow(1.0f - r, sprite.falloff);
            const uint32_t alpha = static_cast<uint32_t>(std::lround(255.0f * fade));
            auto channel = [](float v) {
                // Colour channels are clamped to 0..1 and scaled to 0..255 before being packed
                // into an ARGB word: alpha is shifted 24, red 16, green 8, and blue stays in the
                // low byte.
                return static_cast<uint32_t>(std::lround(255.0f * std::clamp(v, 0.0f, 1.0f)));
            };
            pixels[static_cast<size_t>(y) * n + x] =
                alpha << 24 | channel(sprite.red) << 16 | channel(sprite.green) << 8 | channel(sprite.blue);
        }
    return pixels;
}

} // namespace partc
