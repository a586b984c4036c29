// The effect text: line by line, "//" comments, "#include", "parameter", "technique" and "pass" lines, and
// "key = value" settings of the current pass (programs and render states).
#include "platform/d3dx9/EffectText.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

namespace plat::effect {

namespace {

// Include fails once the depth reaches this, and the top-level text is depth 0, so at most 16
// levels of nested include files are read. This also stops a file that includes itself from
// recursing without end.
constexpr int kMaxIncludeDepth = 16;

// ASCII-only lowering: other bytes pass through unchanged. Keywords, setting names and named
// values are compared after lowering, so "Technique" or "ZEnable" match, while technique, pass and
// parameter names keep their case.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// An identifier is letters, digits and underscores, not empty and not starting with a digit, so
// "pass 1st" is rejected.
bool IsName(std::string_view s) {
    return !s.empty() && !(s[0] >= '0' && s[0] <= '9') && std::all_of(s.begin(), s.end(), IsNameChar);
}

// Words separated by blanks; "=" is a word of its own.
std::vector<std::string> Tokens(std::string_view line) {
    std::vector<std::string> out;
    std::string word;
    // The word is cleared after the move because a moved-from string is left in an unspecified
    // state.
    auto flush = [&] {
        if (!word.empty())
            out.push_back(std::move(word));
        word.clear();
    };
    // Quotes are not special, so blanks split a quoted include name: '#include "my file"' yields
    // three words and fails the include check. '\r' counts as a blank so CRLF text works, and
    // "a=b" splits into "a", "=", "b" just as "a = b" does.
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == '\r') {
            flush();
        } else if (c == '=') {
            flush();
            out.emplace_back("=");
        } else {
            word += c;
        }
    }
    flush();
    return out;
}

// The whole word must parse as a float, so "1.5f" or "2," is rejected rather than read as a
// prefix.
std::optional<float> ParseFloat(std::string_view s) {
    float v = 0.0f;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

// Decimal, or hex after "0x"; a bare "0x" is not taken as hex and then fails as decimal. "-1"
// fails because from_chars on an unsigned type takes no sign, and values beyond 32 bits are
// refused. Example: "0xF" gives 15.
std::optional<DWORD> ParseUnsigned(std::string_view s) {
    unsigned long v = 0;
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        base = 16;
    }
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (ec != std::errc() || end != s.data() + s.size() || v > 0xffffffffUL)
        return std::nullopt;
    return static_cast<DWORD>(v);
}

// Ties each render state to the named values it accepts; Bool and Number states also accept
// numeric text.
enum class ValueKind { Bool, Blend, BlendOp, Cull, Compare, Number };

struct StateName {
    const char* name;
    D3DRENDERSTATETYPE state;
    ValueKind kind;
};

// Names are lowercase because they are compared with the lowered setting key.
constexpr StateName kStates[] = {
    {"zenable", D3DRS_ZENABLE, ValueKind::Bool},
    {"zwriteenable", D3DRS_ZWRITEENABLE, ValueKind::Bool},
    {"zfunc", D3DRS_ZFUNC, ValueKind::Compare},
    {"alphatestenable", D3DRS_ALPHATESTENABLE, ValueKind::Bool},
    {"alpharef", D3DRS_ALPHAREF, ValueKind::Number},
    {"alphafunc", D3DRS_ALPHAFUNC, ValueKind::Compare},
    {"alphablendenable", D3DRS_ALPHABLENDENABLE, ValueKind::Bool},
    {"srcblend", D3DRS_SRCBLEND, ValueKind::Blend},
    {"destblend", D3DRS_DESTBLEND, ValueKind::Blend},
    {"blendop", D3DRS_BLENDOP, ValueKind::BlendOp},
    {"separatealphablendenable", D3DRS_SEPARATEALPHABLENDENABLE, ValueKind::Bool},
    {"srcblendalpha", D3DRS_SRCBLENDALPHA, ValueKind::Blend},
    {"destblendalpha", D3DRS_DESTBLENDALPHA, ValueKind::Blend},
    {"blendopalpha", D3DRS_BLENDOPALPHA, ValueKind::BlendOp},
    {"cullmode", D3DRS_CULLMODE, ValueKind::Cull},
    {"colorwriteenable", D3DRS_COLORWRITEENABLE, ValueKind::Number},
    {"scissortestenable", D3DRS_SCISSORTESTENABLE, ValueKind::Bool},
};

struct ValueName {
    const char* name;
    ValueKind kind;
    DWORD value;
};

// A name only matches when its kind equals the state's kind, so "less" is refused for srcblend and
// "one" for zfunc.
constexpr ValueName kValues[] = {
    {"true", ValueKind::Bool, 1},
    {"false", ValueKind::Bool, 0},
    {"zero", ValueKind::Blend, D3DBLEND_ZERO},
    {"one", ValueKind::Blend, D3DBLEND_ONE},
    {"srccolor", ValueKind::Blend, D3DBLEND_SRCCOLOR},
    {"invsrccolor", ValueKind::Blend, D3DBLEND_INVSRCCOLOR},
    {"srcalpha", ValueKind::Blend, D3DBLEND_SRCALPHA},
    {"invsrcalpha", ValueKind::Blend, D3DBLEND_INVSRCALPHA},
    {"destalpha", ValueKind::Blend, D3DBLEND_DESTALPHA},
    {"invdestalpha", ValueKind::Blend, D3DBLEND_INVDESTALPHA},
    {"destcolor", ValueKind::Blend, D3DBLEND_DESTCOLOR},
    {"invdestcolor", ValueKind::Blend, D3DBLEND_INVDESTCOLOR},
    {"add", ValueKind::BlendOp, D3DBLENDOP_ADD},
    {"subtract", ValueKind::BlendOp, D3DBLENDOP_SUBTRACT},
    {"revsubtract", ValueKind::BlendOp, D3DBLENDOP_REVSUBTRACT},
    {"min", ValueKind::BlendOp, D3DBLENDOP_MIN},
    {"max", ValueKind::BlendOp, D3DBLENDOP_MAX},
    {"none", ValueKind::Cull, D3DCULL_NONE},
    {"cw", ValueKind::Cull, D3DCULL_CW},
    {"ccw", ValueKind::Cull, D3DCULL_CCW},
    {"never", ValueKind::Compare, D3DCMP_NEVER},
    {"less", ValueKind::Compare, D3DCMP_LESS},
    {"equal", ValueKind::Compare, D3DCMP_EQUAL},
    {"lessequal", ValueKind::Compare, D3DCMP_LESSEQUAL},
    {"greater", ValueKind::Compare, D3DCMP_GREATER},
    {"notequal", ValueKind::Compare, D3DCMP_NOTEQUAL},
    {"greaterequal", ValueKind::Compare, D3DCMP_GREATEREQUAL},
    {"always", ValueKind::Compare, D3DCMP_ALWAYS},
};

// One Parser reads the top text and every included file into the same EffectDesc. pass_ is the
// pass that settings lines add to. uses_ records each program assignment so its parameters can be
// merged after all declarations. source_ and line_ give the position that Fail reports.
class Parser {
public:
    Parser(const IncludeReader& include, EffectDesc& out) : include_(include), out_(out) {}

    // Splits on '\n'; lineNumber is local, so each included file counts its own lines from 1.
    bool Parse(std::string_view text, const std::string& source, int depth) {
        int lineNumber = 0;
        size_t pos = 0;
        // The condition pos <= size, together with the break below, still reads a last line that
        // has no newline. Text ending in '\n' produces one empty final line, which has no words
        // and is skipped.
        while (pos <= text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string_view::npos)
                end = text.size();
            std::string_view line = text.substr(pos, end - pos);
            pos = end + 1;
            ++lineNumber;
            // The position is set before the line is handled, so a failure in any statement
            // reports this file and line.
            source_ = &source;
            line_ = lineNumber;
            // Everything from the first "//" on is dropped, even inside quotes, so an include name
            // containing "//" is cut short.
            if (size_t comment = line.find("//"); comment != std::string_view::npos)
                line = line.substr(0, comment);
            std::vector<std::string> words = Tokens(line);
            if (!words.empty() && !Statement(words, depth))
                return false;
            if (end == text.size())
                break;
        }
        return true;
    }

    // Runs only after the whole text and its includes are read: every technique must have a pass,
    // and program parameters are merged last.
    bool Finish(const std::string& source) {
        source_ = &source;
        if (out_.techniques.empty())
            return Fail("the effect has no technique");
        for (const TechniqueDesc& t : out_.techniques)
            if (t.passes.empty()) {
                // techniqueLines_ is filled in step with techniques, so the technique's index
                // picks the line where it was declared.
                line_ = techniqueLines_[&t - out_.techniques.data()];
                return Fail("technique '" + t.name + "' has no pass");
            }
        return MergeProgramParameters();
    }

    const std::string& Error() const { return error_; }

private:
    // Builds e.g. "main.fx(12): error: unknown setting 'foo'" and always returns false, so callers
    // can write return Fail(...).
    bool Fail(const std::string& what) {
        char where[32];
        std::snprintf(where, sizeof(where), "(%d)", line_);
        error_ = *source_ + where + ": error: " + what;
        return false;
    }

    bool Statement(const std::vector<std::string>& w, int depth) {
        const std::string keyword = Lower(w[0]);
        if (keyword == "#include")
            return Include(w, depth);
        if (keyword == "parameter")
            return Parameter(w);
        if (keyword == "technique") {
            if (w.size() != 2 || !IsName(w[1]))
                return Fail("expected 'technique <name>'");
            for (const TechniqueDesc& t : out_.techniques)
                if (t.name == w[1])
                    return Fail("technique '" + w[1] + "' is defined twice");
            // pass_ is reset because the new technique has no pass yet; until a pass line,
            // settings lines are reported as unknown statements.
            out_.techniques.push_back({w[1], {}});
            techniqueLines_.push_back(line_);
            pass_ = nullptr;
            return true;
        }
        if (keyword == "pass") {
            if (out_.techniques.empty())
                return Fail("a pass must follow a technique line");
            if (w.size() < 2 || !IsName(w[1]))
                return Fail("expected 'pass <name>'");
            // pass_ points into the passes vector; it is taken again right after each push, since
            // the push may move the elements. Words after the pass name are settings of this pass.
            out_.techniques.back().passes.push_back({w[1], nullptr, nullptr, {}});
            pass_ = &out_.techniques.back().passes.back();
            return Settings(w, 2);
        }
        // Any other line is a settings line for the latest pass, until the next technique or pass
        // line.
        if (!pass_)
            return Fail("unknown statement '" + w[0] + "'");
        return Settings(w, 0);
    }

    bool Include(const std::vector<std::string>& w, int depth) {
        // Accepts "name" or <name>, and the length of at least 3 keeps the name non-empty.
        if (w.size() != 2 || w[1].size() < 3 ||
            !((w[1].front() == '"' && w[1].back() == '"') || (w[1].front() == '<' && w[1].back() == '>')))
            return Fail("expected '#include \"<file>\"'");
        std::string name = w[1].substr(1, w[1].size() - 2);
        if (depth >= kMaxIncludeDepth)
            return Fail("includes nested too deeply at '" + name + "'");
        std::string text;
        // include_ may be an empty std::function and is tested before it is called.
        if (!include_ || !include_(name, text))
            return Fail("cannot open include file '" + name + "'");
        // The nested Parse overwrites source_ and line_, so they are restored so that later faults
        // on this file's lines report correctly. pass_ is not saved: pass and technique lines
        // inside the included file carry on into the rest of this file.
        const std::string* outerSource = source_;
        int outerLine = line_;
        if (!Parse(text, name, depth + 1))
            return false;
        source_ = outerSource;
        line_ = outerLine;
        return true;
    }

    // parameter <type> <name>[<n>] [= values...]   |   parameter texture <name> = <stage>
    bool Parameter(const std::vector<std::string>& w) {
        if (w.size() < 3)
            return Fail("expected 'parameter <type> <name>'");
        // Shape by type: "float3" gives columns 3 through type[5]; float4x4 is 4 by 4; textures
        // keep 1 by 1.
        ParameterDecl decl;
        std::string type = Lower(w[1]);
        if (type == "float")
            decl.columns = 1;
        else if (type == "float2" || type == "float3" || type == "float4")
            decl.columns = type[5] - '0';
        else if (type == "float4x4")
            decl.rows = decl.columns = 4;
        else if (type == "texture")
            decl.kind = ParameterClass::Texture;
        else
            return Fail("unknown parameter type '" + w[1] + "'");
        std::string name = w[2];
        // "weights[8]" gives elements 8 and name "weights". Sizes run from 1 to 1024, and textures
        // cannot be arrays.
        if (size_t open = name.find('['); open != std::string::npos) {
            auto count = ParseUnsigned(std::string_view(name).substr(open + 1, name.size() - open - 2));
            if (name.back() != ']' || !count || *count == 0 || *count > 1024 || decl.kind == ParameterClass::Texture)
                return Fail("bad array size in '" + name + "'");
            decl.elements = static_cast<int>(*count);
            name.resize(open);
        }
        if (!IsName(name))
            return Fail("bad parameter name '" + name + "'");
        decl.name = name;
        // Fewer values than the shape holds are allowed: "float4 c = 1 2" stores {1, 2}, and
        // DefaultValues fills out the rest.
        if (w.size() > 3) {
            if (w[3] != "=" || w.size() == 4)
                return Fail("expected '=' and values after '" + name + "'");
            if (decl.kind == ParameterClass::Texture) {
                auto stage = ParseUnsigned(w[4]);
                if (w.size() != 5 || !stage || *stage > 7)
                    return Fail("a texture parameter takes one stage number from 0 to 7");
                decl.stage = static_cast<int>(*stage);
            } else {
                for (size_t i = 4; i < w.size(); ++i) {
                    auto v = ParseFloat(w[i]);
                    if (!v)
                        return Fail("bad number '" + w[i] + "'");
                    decl.defaults.push_back(*v);
                }
                if (decl.defaults.size() > decl.FloatCount())
                    return Fail("too many values for " + decl.TypeText() + " '" + name + "'");
            }
        } else if (decl.kind == ParameterClass::Texture) {
            return Fail("texture parameter '" + name + "' needs '= <stage>'");
        }
        // Names must be unique whatever their type; a second declaration fails even if its shape
        // matches.
        for (const ParameterDecl& p : out_.parameters)
            if (p.name == name)
                return Fail("parameter '" + name + "' is declared twice");
        out_.parameters.push_back(std::move(decl));
        return true;
    }

    // key = value pairs of the current pass, from word index first on.
    bool Settings(const std::vector<std::string>& w, size_t first) {
        // Settings come in triples, so "zenable = true zfunc = less" sets two states on one line.
        // Any leftover word fails.
        for (size_t i = first; i < w.size(); i += 3) {
            if (i + 2 >= w.size() || w[i + 1] != "=")
                return Fail("expected '<setting> = <value>' at '" + w[i] + "'");
            if (!Setting(w[i], w[i + 2]))
                return false;
        }
        return true;
    }

    bool Setting(const std::string& key, const std::string& value) {
        std::string k = Lower(key);
        // The program name is passed to FindProgram as written. A second vs or ps in the same pass
        // replaces the first, but both are recorded in uses_ and both contribute parameters. The
        // lookup of the other kind only serves a clearer message.
        if (k == "vs" || k == "ps") {
            bool pixel = k == "ps";
            const ProgramInfo* program = FindProgram(value, pixel);
            if (!program && FindProgram(value, !pixel))
                return Fail(std::string("'") + value + "' is a " + (pixel ? "vertex" : "pixel") + " program");
            if (!program)
                return Fail("unknown program '" + value + "'");
            (pixel ? pass_->pixel : pass_->vertex) = program;
            return Programs(program);
        }
        for (const StateName& s : kStates) {
            if (k != s.name)
                continue;
            std::optional<DWORD> v;
            // A name is tried first; for Bool and Number states numeric text is the fallback, so
            // "colorwriteenable = 0xf" stores 15. A repeated key appends a second assignment
            // instead of replacing the first.
            std::string lv = Lower(value);
            for (const ValueName& n : kValues)
                if (lv == n.name && n.kind == s.kind)
                    v = n.value;
            if (!v && (s.kind == ValueKind::Number || s.kind == ValueKind::Bool))
                v = ParseUnsigned(value);
            if (!v)
                return Fail("bad value '" + value + "' for " + key);
            pass_->states.push_back({s.state, *v});
            return true;
        }
        return Fail("unknown setting '" + key + "'");
    }

    // Checks the pass's programs against each other; their parameters join the effect's at the end, after every
    // declaration of the text has been read.
    bool Programs(const ProgramInfo* program) {
        if (pass_->vertex && pass_->pixel) {
            // Varyings are bit sets. If the vertex program writes 0b0011 and the pixel program
            // reads 0b0101, then 0b0100 is missing and the pass fails. The check runs on each
            // assignment once both programs are set, so their order in the pass does not matter.
            uint32_t missing = pass_->pixel->varyings & ~pass_->vertex->varyings;
            if (missing)
                return Fail("pixel program '" + pass_->pixel->name + "' reads outputs that vertex program '" +
                            pass_->vertex->name + "' does not write");
        }
        // The source name is copied because source_ may point at an include's name string, which
        // lives only while that include is parsed.
        uses_.push_back({program, *source_, line_});
        return true;
    }

    bool MergeProgramParameters() {
        // Runs in assignment order. A name the effect lacks is appended, so it follows the
        // declared parameters. A clash in shape fails at the line of the program assignment. A
        // declaration without defaults takes the first program's defaults.
        for (const Use& use : uses_) {
            source_ = &use.source;
            line_ = use.line;
            for (const ParameterDecl& p : use.program->parameters) {
                // Internal parameters are filled by the effect and never become user parameters.
                if (p.name[0] == kInternalPrefix)
                    continue;
                auto same = std::find_if(out_.parameters.begin(), out_.parameters.end(),
                                         [&](const ParameterDecl& q) { return q.name == p.name; });
                if (same == out_.parameters.end()) {
                    out_.parameters.push_back(p);
                } else if (!same->SameShape(p)) {
                    return Fail("parameter '" + p.name + "' is " + same->TypeText() + " but program '" +
                                use.program->name + "' reads it as " + p.TypeText());
                } else if (same->defaults.empty()) {
                    same->defaults = p.defaults;
                }
            }
        }
        return true;
    }

    struct Use {
        const ProgramInfo* program;
        std::string source;
        int line;
    };

    const IncludeReader& include_;
    EffectDesc& out_;
    std::vector<Use> uses_;
    // Null outside a pass, and after a technique line until its first pass line.
    PassDesc* pass_ = nullptr;
    std::vector<int> techniqueLines_;
    // Points at the caller's source name, an include's name or a Use's copy; it is reset before
    // each use.
    const std::string* source_ = nullptr;
    int line_ = 0;
    std::string error_;
};

} // namespace

bool ParseEffect(std::string_view text, const std::string& sourceName, const IncludeReader& include, EffectDesc& out,
                 std::string& error) {
    // out is emptied before and after a failed parse, so the caller never sees a partial effect.
    out = EffectDesc{};
    Parser parser(include, out);
    if (!parser.Parse(text, sourceName, 0) || !parser.Finish(sourceName)) {
        error = parser.Error();
        out = EffectDesc{};
        return false;
    }
    return true;
}

} // namespace plat::effect
