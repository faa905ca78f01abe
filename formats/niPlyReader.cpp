#include "formats/niPlyFile.h"

#include "formats/detail/niFailWith.h"
#include "formats/detail/niPlyTextureImages.h"
#include "formats/detail/niSurfaceFill.h"
#include "formats/detail/niTextPieces.h"
#include "formats/detail/niTextScan.h"
#include "formats/detail/plyHeader.h"
#include "formats/detail/plyInput.h"
#include "formats/niLoadWarnings.h"
#include "geometry/niHugePages.h"
#include "geometry/niPolySurface.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>

namespace niTypes {

namespace {

// An index read from a file; values outside the int range become -1, which no array holds.
int toIndex(std::int64_t value)
{
    return value < INT_MIN || value > INT_MAX ? -1 : int(value);
}

bool allScalars(const plyElement& element)
{
    return std::all_of(element.properties().begin(), element.properties().end(),
                       [](const auto& property) { return dynamic_cast<const plyScalar*>(property.get()); });
}

// One value of a binary record, in the file's byte order.
plyValue decode(const unsigned char* bytes, plyType type, bool swap)
{
    plyValue value;
    if (!swap) {
        value.setFromBytes(type, bytes);
        return value;
    }
    unsigned char reversed[8];
    const int width = plyTypeWidth(type);
    std::reverse_copy(bytes, bytes + width, reversed);
    value.setFromBytes(type, reversed);
    return value;
}

// Reverses the byte order of each of the three 32-bit words of a packed triple.
template <typename Triple> void swapWords(Triple& triple)
{
    static_assert(sizeof(Triple) == 12, "three 32-bit words");
    std::uint32_t words[3];
    std::memcpy(words, &triple, sizeof words);
    for (std::uint32_t& word : words)
        word = __builtin_bswap32(word);
    std::memcpy(&triple, words, sizeof words);
}

float decodeFloat(const unsigned char* bytes, plyType type, bool swap)
{
    if (type == plyType::Float && !swap) {
        float f;
        std::memcpy(&f, bytes, sizeof f);
        return f;
    }
    return decode(bytes, type, swap).asFloat();
}

std::int64_t decodeInt(const unsigned char* bytes, plyType type, bool swap)
{
    if (type == plyType::Int && !swap) {
        std::int32_t i;
        std::memcpy(&i, bytes, sizeof i);
        return i;
    }
    return decode(bytes, type, swap).asInt();
}

// The triangles of a face of count corners, as triples of corner positions: a triangle as it
// is, a quadrilateral (a, b, c, d) as (a, b, d) and (b, c, d), a larger polygon as the fan
// (c0, c1, c2), (c0, c2, c3), ...
template <typename Visit> void forEachFaceTriangle(std::size_t count, Visit visit)
{
    if (count == 4) {
        visit(0, 1, 3);
        visit(1, 2, 3);
        return;
    }
    for (std::size_t k = 2; k < count; ++k)
        visit(0, k - 1, k);
}

// The instance of an element whose index is the largest read so far, compared as unsigned so
// that a negative index is larger than any valid one: when any index lies outside the array
// it points into, the largest does, and its instance is where the failure is reported.
struct plyLargestIndex
{
    std::int64_t value = -1;
    const char* element = "";
    std::int64_t instance = 0;

    void note(int index, const char* where, std::int64_t at)
    {
        noteUnsigned(std::uint32_t(index), where, at);
    }
    void note(const niPoint3<int>& t, const char* where, std::int64_t at)
    {
        noteUnsigned(std::max({std::uint32_t(t.x), std::uint32_t(t.y), std::uint32_t(t.z)}), where, at);
    }
    void noteUnsigned(std::uint32_t index, const char* where, std::int64_t at)
    {
        if (std::int64_t(index) <= value)
            return;
        value = index;
        element = where;
        instance = at;
    }
    bool below(std::size_t count) const { return value < std::int64_t(count); }
};

// The texture patch of one "texnumber" made from per-face "texcoord" lists: every face brings
// its own coordinates.
struct plyFaceTexture
{
    std::vector<int> triangles;
    std::vector<niPoint3<int>> indices;
    std::vector<niPoint2<float>> coordinates;
};

// Fills a surface from the body of a PLY file, element by element in header order. Every
// failure leaves its reason, naming the element and instance, in error().
class plyBodyReader
{
  public:
    plyBodyReader(niPolySurface& surface, plyInput& in, int format, niLoadWarnings* warnings)
        : surface_(surface), in_(in), ascii_(format == PLY_ASCII), swap_(format == PLY_BINARY_BIG_ENDIAN),
          warnings_(warnings)
    {
    }

    bool read(plyElement& element);
    // Appends the strip triangles, checks every index against the array it points into, then
    // builds the texture tables.
    bool finish();
    // Keeps, of the faces read from here on, only the triangles of the faces at these
    // increasing indices; picks must outlive the reading.
    void keepOnly(const std::vector<std::size_t>& picks) { picks_ = &picks; }
    // Makes this the reader of one piece of an ASCII body: it reads only the instances
    // [first, last), numbered over all elements in header order, into the surface's arrays
    // sized beforehand, its triangles into [firstTriangle, lastTriangle).
    void readOnly(std::uint64_t first, std::uint64_t last, std::size_t firstTriangle,
                  std::size_t lastTriangle);
    // The end of the triangles a piece's reader wrote, and whether they overran its places.
    std::size_t triangleEnd() const { return nextTriangle_; }
    bool overflowed() const { return overflowed_; }
    // Takes over what a reader of the next piece noted about the faces.
    void join(const plyBodyReader& piece);
    // Whether every face read had three corners and no strip added triangles.
    bool facesAreTriangles() const { return facesAreTriangles_; }
    const std::string& error() const { return error_; }
    // The texture index each material was made from, in material order.
    const std::vector<int>& materialTextures() const { return materialTextures_; }

  private:
    bool readVertices(plyElement& element);
    bool readVertexRecords(plyElement& element, plyScalar* const fields[5]);
    bool readFaces(plyElement& element);
    template <bool Picked> bool readFaceLists(const plyList& list, int first, int last);
    // The instances of the element this reader reads, as [first, last) of its own numbers.
    std::pair<int, int> instances(const plyElement& element) const;
    niPoint3<int>& newTriangle();
    bool readStrips(plyElement& element);
    bool readTextureVertices(plyElement& element);
    bool readTextureFaces(plyElement& element);
    bool readProjections(plyElement& element);
    bool skip(plyElement& element);

    bool readInstance(plyElement& element, std::int64_t index);
    bool readInt(plyType type, std::int64_t& value);
    void appendFace(const std::int64_t* items, std::size_t count, std::int64_t instance, bool keep = true);
    void addFaceTexture(std::size_t firstTriangle, std::size_t corners, const plyList& coordinates,
                        const plyScalar* texnumber);
    void adoptFaceTextures();
    bool failAt(const std::string& text, const std::string& element, std::int64_t index);

    niPolySurface& surface_;
    plyInput& in_;
    bool ascii_;
    bool swap_;
    niLoadWarnings* warnings_;
    std::string error_;
    std::vector<std::int64_t> items_;
    std::vector<niPoint3<int>> strips_;
    std::vector<plyFaceTexture> faceTextures_;
    std::vector<int> materialTextures_;
    // The largest vertex index of faces and strips, and the largest "tn".
    plyLargestIndex largestVertex_;
    plyLargestIndex largestTriangle_;
    const std::vector<std::size_t>* picks_ = nullptr;
    bool facesAreTriangles_ = true;
    // The number of the first instance of the element being read, over all elements.
    std::uint64_t elementStart_ = 0;
    bool piece_ = false;
    std::uint64_t firstInstance_ = 0;
    std::uint64_t lastInstance_ = 0;
    std::size_t nextTriangle_ = 0;
    std::size_t lastTriangle_ = 0;
    bool overflowed_ = false;
    niPoint3<int> spareTriangle_;
};

void plyBodyReader::readOnly(std::uint64_t first, std::uint64_t last, std::size_t firstTriangle,
                             std::size_t lastTriangle)
{
    piece_ = true;
    firstInstance_ = first;
    lastInstance_ = last;
    nextTriangle_ = firstTriangle;
    lastTriangle_ = lastTriangle;
}

std::pair<int, int> plyBodyReader::instances(const plyElement& element) const
{
    const auto count = std::uint64_t(element.count());
    if (!piece_)
        return {0, int(count)};
    const std::uint64_t first = std::clamp(firstInstance_, elementStart_, elementStart_ + count);
    const std::uint64_t last = std::clamp(lastInstance_, first, elementStart_ + count);
    return {int(first - elementStart_), int(last - elementStart_)};
}

// The place of the next triangle: appended, or in a piece the next of its places.
niPoint3<int>& plyBodyReader::newTriangle()
{
    std::vector<niPoint3<int>>& triangles = surface_.triangles();
    if (!piece_)
        return triangles.emplace_back();
    if (nextTriangle_ < lastTriangle_)
        return triangles[nextTriangle_++];
    overflowed_ = true;
    return spareTriangle_;
}

void plyBodyReader::join(const plyBodyReader& piece)
{
    if (piece.largestVertex_.value > largestVertex_.value)
        largestVertex_ = piece.largestVertex_;
    facesAreTriangles_ = facesAreTriangles_ && piece.facesAreTriangles_;
}

bool plyBodyReader::failAt(const std::string& text, const std::string& element, std::int64_t index)
{
    return failWith(error_, text + " in element \"" + element + "\", instance " + std::to_string(index));
}

bool plyBodyReader::readInstance(plyElement& element, std::int64_t index)
{
    return element.readValue(in_) || failAt("invalid or missing data", element.name(), index);
}

bool plyBodyReader::read(plyElement& element)
{
    const std::string& name = element.name();
    // Pieces hold only the elements readVertices and readFaces read (see readableInPieces).
    if (piece_) {
        const bool ok = name == "vertex" ? readVertices(element) : readFaces(element);
        elementStart_ += std::uint64_t(element.count());
        return ok;
    }
    if (name == "vertex")
        return readVertices(element);
    if (name == "face")
        return readFaces(element);
    if (name == "multi_texture_vertex")
        return readTextureVertices(element);
    if (name == "multi_texture_face")
        return readTextureFaces(element);
    if (name == "projection_matrix")
        return readProjections(element);
    if (name == "tristrips")
        return readStrips(element);
    warn(warnings_, niLoadWarningKind::PartSkipped, name, "this kind of element is not read");
    return skip(element);
}

// The first scalar of the given names that the element has; null when it has none.
plyScalar* firstScalar(const plyElement& element, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (plyScalar* scalar = element.scalar(name))
            return scalar;
    return nullptr;
}

bool plyBodyReader::readVertices(plyElement& element)
{
    // Texture coordinates go by the names other tools use too when "u" and "v" are absent.
    plyScalar* const fields[5] = {element.scalar("x"), element.scalar("y"), element.scalar("z"),
                                  firstScalar(element, {"u", "s", "texture_u"}),
                                  firstScalar(element, {"v", "t", "texture_v"})};
    const std::size_t count = std::size_t(element.count());
    std::vector<niPoint3<float>>& vertices = surface_.vertices();
    std::vector<niPoint2<float>>& coordinates = surface_.wholeTexture().coordinates;
    if (!piece_) {
        resizeHugePages(vertices, count);
        if (fields[3] || fields[4])
            resizeHugePages(coordinates, count);
    }
    // Binary vertices without lists take the record path; ASCII vertices and vertices with a
    // list property are read value by value through the element's properties, which handles
    // every layout at the price of one virtual read per value.
    if (!ascii_ && allScalars(element))
        return readVertexRecords(element, fields);
    const auto [first, last] = instances(element);
    for (std::size_t i = std::size_t(first); i < std::size_t(last); ++i) {
        if (!readInstance(element, std::int64_t(i)))
            return false;
        for (int axis = 0; axis < 3; ++axis)
            if (fields[axis])
                vertices[i][axis] = fields[axis]->value.asFloat();
        if (fields[3])
            coordinates[i].x = fields[3]->value.asFloat();
        if (fields[4])
            coordinates[i].y = fields[4]->value.asFloat();
    }
    return true;
}

// Binary vertices without lists are records of one size: the fields are decoded in place.
// Each field lies at a fixed offset with offset + width <= stride, so a record is safe to
// decode once stride bytes are at hand. fill(stride) asks for one whole record, and each batch
// takes only the whole records the window holds, so no read crosses the window's end; a file
// that ends inside a record fails at that record.
bool plyBodyReader::readVertexRecords(plyElement& element, plyScalar* const fields[5])
{
    int offsets[5] = {-1, -1, -1, -1, -1};
    std::size_t stride = 0;
    for (const auto& property : element.properties()) {
        for (int f = 0; f < 5; ++f)
            if (property.get() == fields[f])
                offsets[f] = int(stride);
        stride += std::size_t(plyTypeWidth(static_cast<const plyScalar&>(*property).type()));
    }
    // Instances without properties take no bytes: the vertices stay at the origin.
    if (stride == 0)
        return true;
    std::vector<niPoint3<float>>& vertices = surface_.vertices();
    std::vector<niPoint2<float>>& coordinates = surface_.wholeTexture().coordinates;
    const std::size_t count = std::size_t(element.count());
    // One copy of twelve bytes when x, y and z are three floats in a row (the usual layout of
    // scanners and of our own writer): a vertex is three floats, so those bytes are the vertex
    // itself, turned round word by word for the other byte order. Any of them may be missing,
    // and a missing one has no type to test.
    const bool packedXYZ = fields[0] && fields[1] && fields[2] && offsets[1] == offsets[0] + 4 &&
                           offsets[2] == offsets[0] + 8 && fields[0]->type() == plyType::Float &&
                           fields[1]->type() == plyType::Float && fields[2]->type() == plyType::Float;
    for (std::size_t i = 0; i < count;) {
        if (!in_.fill(stride))
            return failAt("the file ends", "vertex", std::int64_t(i));
        const std::size_t n = std::min(count - i, in_.available() / stride);
        const unsigned char* record = in_.data();
        for (std::size_t k = 0; k < n; ++k, record += stride) {
            niPoint3<float>& vertex = vertices[i + k];
            if (packedXYZ) {
                std::memcpy(&vertex, record + offsets[0], sizeof vertex);
                if (swap_)
                    swapWords(vertex);
            } else {
                for (int axis = 0; axis < 3; ++axis)
                    if (offsets[axis] >= 0)
                        vertex[axis] = decodeFloat(record + offsets[axis], fields[axis]->type(), swap_);
            }
            if (offsets[3] >= 0)
                coordinates[i + k].x = decodeFloat(record + offsets[3], fields[3]->type(), swap_);
            if (offsets[4] >= 0)
                coordinates[i + k].y = decodeFloat(record + offsets[4], fields[4]->type(), swap_);
        }
        in_.consume(n * stride);
        i += n;
    }
    return true;
}

// A face that is not kept still has its indices noted: the load fails on a bad index wherever
// it lies. Every corner belongs to one of the face's triangles, so noting the corners notes
// what the triangles would.
void plyBodyReader::appendFace(const std::int64_t* items, std::size_t count, std::int64_t instance, bool keep)
{
    facesAreTriangles_ = facesAreTriangles_ && count == 3;
    if (count < 3) {
        warn(warnings_, niLoadWarningKind::FacesSkipped, "face", "a face has fewer than three corners");
        return;
    }
    if (!keep) {
        for (std::size_t k = 0; k < count; ++k)
            largestVertex_.note(toIndex(items[k]), "face", instance);
        return;
    }
    forEachFaceTriangle(count, [&](std::size_t a, std::size_t b, std::size_t c) {
        niPoint3<int>& triangle = newTriangle();
        triangle = niPoint3<int>(toIndex(items[a]), toIndex(items[b]), toIndex(items[c]));
        largestVertex_.note(triangle, "face", instance);
    });
}

// The face's own texture coordinates (two per corner) for the triangles it has just added.
void plyBodyReader::addFaceTexture(std::size_t firstTriangle, std::size_t corners, const plyList& coordinates,
                                   const plyScalar* texnumber)
{
    const std::size_t texture = std::size_t(texnumber ? texnumber->value.asTextureIndex() : 0);
    if (texture >= faceTextures_.size())
        faceTextures_.resize(texture + 1);
    plyFaceTexture& patch = faceTextures_[texture];
    const int base = int(patch.coordinates.size());
    for (std::size_t k = 0; k < corners; ++k)
        patch.coordinates.emplace_back(coordinates.items[2 * k].asFloat(),
                                       coordinates.items[2 * k + 1].asFloat());
    std::size_t t = firstTriangle;
    forEachFaceTriangle(corners, [&](std::size_t a, std::size_t b, std::size_t c) {
        patch.triangles.push_back(int(t++));
        patch.indices.emplace_back(base + int(a), base + int(b), base + int(c));
    });
}

bool plyBodyReader::readFaces(plyElement& element)
{
    plyList* list = element.list("vertex_indices");
    if (!list)
        list = element.list("vertex_index");
    const std::size_t kept = picks_ ? picks_->size() : std::size_t(element.count());
    if (!piece_)
        reserveHugePages(surface_.triangles(), surface_.triangles().size() + kept);
    const auto [from, to] = instances(element);
    if (list && element.properties().size() == 1)
        return picks_ ? readFaceLists<true>(*list, from, to) : readFaceLists<false>(*list, from, to);
    const plyList* texcoord = element.list("texcoord");
    const plyScalar* texnumber = element.scalar("texnumber");
    for (int i = 0; i < element.count(); ++i) {
        if (!readInstance(element, i))
            return false;
        if (!list)
            continue;
        const std::size_t count = list->items.size();
        items_.resize(count);
        for (std::size_t k = 0; k < count; ++k)
            items_[k] = list->items[k].asInt();
        const std::size_t first = surface_.triangles().size();
        appendFace(items_.data(), count, i);
        if (texcoord && count >= 3 && texcoord->items.size() == 2 * count)
            addFaceTexture(first, count, *texcoord, texnumber);
    }
    return true;
}

// Triangle strips: each instance's list holds strips separated by -1. Every further index
// makes a triangle with the two before it, the winding turning with every step; triangles
// with a repeated corner only join strips and are left out.
bool plyBodyReader::readStrips(plyElement& element)
{
    const plyList* list = element.list("vertex_indices");
    if (!list)
        list = element.list("vertex_index");
    for (int i = 0; i < element.count(); ++i) {
        if (!readInstance(element, i))
            return false;
        if (!list)
            continue;
        std::size_t length = 0;
        int corners[3] = {0, 0, 0};
        for (const plyValue& item : list->items) {
            const std::int64_t value = item.asInt();
            if (value == -1) {
                length = 0;
                continue;
            }
            corners[0] = corners[1];
            corners[1] = corners[2];
            corners[2] = toIndex(value);
            if (++length < 3)
                continue;
            const int a = corners[0];
            const int b = corners[1];
            const int c = corners[2];
            if (a == b || b == c || a == c)
                continue;
            largestVertex_.note(length % 2 == 1 ? strips_.emplace_back(a, b, c)
                                                : strips_.emplace_back(b, a, c),
                                "tristrips", i);
        }
    }
    return true;
}

bool plyBodyReader::readInt(plyType type, std::int64_t& value)
{
    if (ascii_) {
        plyValue text;
        if (!in_.readText(type, text))
            return false;
        value = text.asInt();
        return true;
    }
    const std::size_t width = std::size_t(plyTypeWidth(type));
    if (!in_.fill(width))
        return false;
    value = decodeInt(in_.data(), type, swap_);
    in_.consume(width);
    return true;
}

// Faces whose only property is the index list, read without the generic instance buffers:
// the count and the indices are read straight from the input into one reused array. Faces
// with other properties (texture coordinates, flags) take the generic path in readFaces.
// Picked reads keep only the picked faces' triangles; the loop of a whole read is left as it
// was, without a test per face.
template <bool Picked> bool plyBodyReader::readFaceLists(const plyList& list, int first, int last)
{
    const std::uint64_t itemWidth = std::uint64_t(plyTypeWidth(list.itemType()));
    // Triangles of uchar counts and int indices are copied whole: when the count byte is 3
    // and its 13 bytes are in the window, the three ints are the triangle itself. Indices
    // are not checked here: every path notes the largest one (a negative index counts as a
    // huge one), and the load fails after the last face when it lies outside the vertices.
    // Any other count, or a triangle split by the window's end, takes the general path.
    const bool packedTriangles =
        !ascii_ && list.countType() == plyType::UChar && list.itemType() == plyType::Int;
    std::vector<niPoint3<int>>& triangles = surface_.triangles();
    std::size_t nextPick = 0;
    for (int i = first; i < last; ++i) {
        bool keep = true;
        if constexpr (Picked) {
            const std::vector<std::size_t>& picks = *picks_;
            keep = nextPick < picks.size() && picks[nextPick] == std::size_t(i);
            while (nextPick < picks.size() && picks[nextPick] <= std::size_t(i))
                ++nextPick;
        }
        if (packedTriangles && in_.available() >= 13 && in_.data()[0] == 3) {
            niPoint3<int> read;
            niPoint3<int>& triangle = Picked ? read : newTriangle();
            std::memcpy(&triangle, in_.data() + 1, sizeof triangle);
            if (swap_)
                swapWords(triangle);
            largestVertex_.note(triangle, "face", i);
            if (Picked && keep)
                triangles.push_back(triangle);
            in_.consume(13);
            continue;
        }
        std::int64_t n = 0;
        // Every item takes at least one byte (its width in a binary file): a count the rest of
        // the file cannot hold fails before anything is allocated for it.
        if (!readInt(list.countType(), n) || n < 0 ||
            std::uint64_t(n) > in_.remaining() / (ascii_ ? 1 : itemWidth))
            return failAt("invalid or missing data", "face", i);
        if (n < 3 && !ascii_) {
            if (!in_.skip(std::uint64_t(n) * itemWidth))
                return failAt("invalid or missing data", "face", i);
            appendFace(nullptr, std::size_t(n), i, keep);
            continue;
        }
        items_.resize(std::size_t(n));
        for (std::int64_t k = 0; k < n; ++k)
            if (!readInt(list.itemType(), items_[std::size_t(k)]))
                return failAt("invalid or missing data", "face", i);
        appendFace(items_.data(), std::size_t(n), i, keep);
    }
    return true;
}

bool plyBodyReader::readTextureVertices(plyElement& element)
{
    const plyScalar* tx = element.scalar("tx");
    const plyScalar* u = element.scalar("u");
    const plyScalar* v = element.scalar("v");
    std::vector<std::vector<niPoint2<float>>> lists;
    for (int i = 0; i < element.count(); ++i) {
        if (!readInstance(element, i))
            return false;
        const std::size_t texture = std::size_t(tx ? tx->value.asTextureIndex() : 0);
        if (texture >= lists.size())
            lists.resize(texture + 1);
        lists[texture].emplace_back(u ? u->value.asFloat() : 0.0f, v ? v->value.asFloat() : 0.0f);
    }
    for (std::size_t texture = 0; texture < lists.size(); ++texture) {
        if (lists[texture].empty())
            continue;
        surface_.addMaterial().coordinates = std::move(lists[texture]);
        materialTextures_.push_back(int(texture));
    }
    return true;
}

bool plyBodyReader::readTextureFaces(plyElement& element)
{
    const plyScalar* tx = element.scalar("tx");
    const plyScalar* tn = element.scalar("tn");
    const plyList* corners = element.list("texture_vertex_indices");
    std::vector<std::vector<int>> triangleLists;
    std::vector<std::vector<niPoint3<int>>> tripleLists;
    std::vector<plyLargestIndex> largestCorners;
    for (int i = 0; i < element.count(); ++i) {
        if (!readInstance(element, i))
            return false;
        const std::size_t texture = std::size_t(tx ? tx->value.asTextureIndex() : 0);
        if (texture >= triangleLists.size()) {
            triangleLists.resize(texture + 1);
            tripleLists.resize(texture + 1);
            largestCorners.resize(texture + 1);
        }
        const int triangle = tn ? toIndex(tn->value.asInt()) : 0;
        largestTriangle_.note(triangle, "multi_texture_face", i);
        triangleLists[texture].push_back(triangle);
        niPoint3<int> triple;
        if (corners && corners->items.size() == 3)
            triple = niPoint3<int>(toIndex(corners->items[0].asInt()), toIndex(corners->items[1].asInt()),
                                   toIndex(corners->items[2].asInt()));
        largestCorners[texture].note(tripleLists[texture].emplace_back(triple), "multi_texture_face", i);
    }
    std::vector<niTextureMaterial>& materials = surface_.materials();
    std::size_t k = 0;
    for (std::size_t texture = 0; texture < triangleLists.size(); ++texture) {
        if (triangleLists[texture].empty())
            continue;
        if (k >= materials.size())
            return failWith(
                error_, "element \"multi_texture_face\" names more textures than \"multi_texture_vertex\"");
        if (!largestCorners[texture].below(materials[k].coordinates.size()))
            return failAt("a textured face refers to a texture coordinate that does not exist",
                          "multi_texture_face", largestCorners[texture].instance);
        materials[k].triangles = std::move(triangleLists[texture]);
        materials[k].indices = std::move(tripleLists[texture]);
        ++k;
    }
    return true;
}

bool plyBodyReader::readProjections(plyElement& element)
{
    const plyList* m = element.list("m");
    for (int i = 0; i < element.count(); ++i) {
        if (!readInstance(element, i))
            return false;
        if (!m || m->items.size() != 12)
            continue;
        niMatrix34f matrix;
        for (int k = 0; k < 12; ++k)
            matrix[k] = m->items[std::size_t(k)].asFloat();
        if (surface_.hasWholeTexture())
            surface_.wholeTexture().projection = matrix;
        else if (std::size_t(i) < surface_.materials().size())
            surface_.materials()[std::size_t(i)].projection = matrix;
    }
    return true;
}

bool plyBodyReader::skip(plyElement& element)
{
    if (!ascii_ && allScalars(element)) {
        std::uint64_t stride = 0;
        for (const auto& property : element.properties())
            stride += std::uint64_t(plyTypeWidth(static_cast<const plyScalar&>(*property).type()));
        return in_.skip(stride * std::uint64_t(element.count())) ||
               failWith(error_, "the file ends inside element \"" + element.name() + "\"");
    }
    for (int i = 0; i < element.count(); ++i)
        if (!readInstance(element, i))
            return false;
    return true;
}

// Per-face coordinates become materials, one per texture number, unless the file already
// gave the surface a texture of the other kinds.
void plyBodyReader::adoptFaceTextures()
{
    if (surface_.hasMaterials() || surface_.hasWholeTexture())
        return;
    for (std::size_t texture = 0; texture < faceTextures_.size(); ++texture) {
        plyFaceTexture& patch = faceTextures_[texture];
        if (patch.triangles.empty())
            continue;
        niTextureMaterial& material = surface_.addMaterial();
        material.triangles = std::move(patch.triangles);
        material.indices = std::move(patch.indices);
        material.coordinates = std::move(patch.coordinates);
        materialTextures_.push_back(int(texture));
    }
}

// The image named by a "TextureFile" comment for each texture of the surface: the first name
// for the whole-surface texture, the name of a material's texture number for each material;
// empty where the file names none.
std::vector<std::string> plyImageNames(const std::vector<std::string>& textureFiles,
                                       const niPolySurface& surface, const std::vector<int>& materialTextures)
{
    const auto nameOf = [&](std::size_t texture) {
        return texture < textureFiles.size() ? textureFiles[texture] : std::string();
    };
    if (surface.hasWholeTexture())
        return {nameOf(0)};
    std::vector<std::string> names;
    for (const int texture : materialTextures)
        names.push_back(nameOf(std::size_t(texture)));
    return names;
}

bool plyBodyReader::finish()
{
    std::vector<niPoint3<int>>& triangles = surface_.triangles();
    triangles.insert(triangles.end(), strips_.begin(), strips_.end());
    facesAreTriangles_ = facesAreTriangles_ && strips_.empty();
    adoptFaceTextures();
    const std::size_t vertexCount = surface_.vertices().size();
    const std::size_t triangleCount = surface_.triangles().size();
    if (!largestVertex_.below(vertexCount))
        return failAt("a face refers to a vertex that does not exist", largestVertex_.element,
                      largestVertex_.instance);
    for (const niTextureMaterial& material : surface_.materials())
        for (int t : material.triangles)
            if (t < 0 || std::size_t(t) >= triangleCount)
                return failAt("a textured face refers to a triangle that does not exist (\"tn\")",
                              largestTriangle_.element, largestTriangle_.instance);
    if (surface_.hasMaterials()) {
        surface_.rebuildTriangleTable();
        surface_.rebuildUntexturedTriangles();
    }
    return true;
}

// The one face element of a binary file whose faces can be picked: faces with only their index
// list, and no "multi_texture_face", whose "tn" numbers count the triangles of every face.
// Null when the file has none.
const plyElement* pickableFaces(const plyHeader& header)
{
    if (header.format == PLY_ASCII)
        return nullptr;
    const plyElement* faces = nullptr;
    for (const auto& element : header.elements) {
        if (element->name() == "multi_texture_face")
            return nullptr;
        if (element->name() != "face")
            continue;
        if (faces || element->properties().size() != 1 ||
            !(element->list("vertex_indices") || element->list("vertex_index")))
            return nullptr;
        faces = element.get();
    }
    return faces;
}

// Whether the body can be read in pieces: an ASCII file whose elements are at most one "vertex"
// element of scalars and one "face" element of only its index list. The pieces then assume one
// instance per line, and check it.
bool readableInPieces(const plyHeader& header)
{
    if (header.format != PLY_ASCII)
        return false;
    int vertexElements = 0;
    int faceElements = 0;
    for (const auto& element : header.elements) {
        if (element->name() == "vertex" && allScalars(*element))
            ++vertexElements;
        else if (element->name() == "face" && element->properties().size() == 1 &&
                 (element->list("vertex_indices") || element->list("vertex_index")))
            ++faceElements;
        else
            return false;
    }
    return vertexElements <= 1 && faceElements <= 1;
}

// Whether only white space lies from the file's position up to end, the position not beyond it.
bool onlySpaceUntil(niBufferedFile& file, std::uint64_t end)
{
    while (file.offset() < end) {
        if (file.available() == 0 && !file.refill())
            return false;
        const std::size_t n = std::size_t(std::min<std::uint64_t>(file.available(), end - file.offset()));
        if (!std::all_of(file.begin(), file.begin() + n, niTextScan::isSpace))
            return false;
        file.consume(file.begin() + n);
    }
    return file.offset() == end;
}

// One piece of an ASCII body: its lines, taken for its instances, and the place of its first
// triangle. Its reader works on a file, input and header of its own.
struct plyPiece
{
    niTextPiece span;
    std::uint64_t firstLine = 0;
    std::uint64_t lastLine = 0;
    std::size_t firstTriangle = 0;
    std::size_t lastTriangle = 0;
    niBufferedFile file{kPieceChunkBytes};
    std::unique_ptr<plyInput> in;
    plyHeader header;
    niLoadWarnings warnings;
    std::unique_ptr<plyBodyReader> reader;
    bool ok = true;
    bool aligned = true;
};

enum class plyPiecesOutcome
{
    Read,
    Failed,
    OneThread
};

// The triangles the faces on the piece's lines make, read from the corner count at the start
// of each line of the face element's lines [first, last).
std::size_t countFaceTriangles(plyPiece& piece, std::uint64_t first, std::uint64_t last)
{
    std::size_t triangles = 0;
    std::uint64_t line = piece.firstLine;
    forEachLine(piece.file, piece.span, [&](const char* p, const char* end) {
        if (line >= first && line < last) {
            std::int64_t corners = 0;
            if (readNumber(niTextScan::skipBlanks(p), end, corners) && corners >= 3)
                triangles += std::size_t(corners - 2);
        }
        return ++line < last;
    });
    return triangles;
}

// Reads the piece's instances into the surface's arrays, then checks that they ended where its
// lines end: only then does the next piece start where one reader of the whole body would be.
void readPiece(plyPiece& piece, const std::string& path, niPolySurface& surface)
{
    piece.reader.reset();
    piece.header = plyHeader();
    piece.warnings = niLoadWarnings();
    piece.ok = true;
    piece.aligned = true;
    if (!piece.file.open(path)) {
        piece.aligned = false;
        return;
    }
    piece.in = std::make_unique<plyInput>(piece.file);
    std::string error;
    if (!readPlyHeader(*piece.in, piece.header, error) || !piece.file.seek(piece.span.begin)) {
        piece.aligned = false;
        return;
    }
    piece.reader = std::make_unique<plyBodyReader>(surface, *piece.in, piece.header.format, &piece.warnings);
    piece.reader->readOnly(piece.firstLine, piece.lastLine, piece.firstTriangle, piece.lastTriangle);
    for (const auto& element : piece.header.elements)
        if (!(piece.ok = piece.reader->read(*element)))
            return;
    piece.aligned = onlySpaceUntil(piece.file, piece.span.end);
}

// Reads every piece that holds instances, piece i's triangles into [starts[i], starts[i + 1]).
// True when each piece's faces made exactly its triangles.
bool readPieces(std::vector<plyPiece>& pieces, const std::vector<std::size_t>& starts,
                const std::string& path, niPolySurface& surface)
{
    surface.triangles().resize(starts.back());
    forEachPiece(pieces.size(), [&](std::size_t i) {
        pieces[i].firstTriangle = starts[i];
        pieces[i].lastTriangle = starts[i + 1];
        if (pieces[i].firstLine < pieces[i].lastLine)
            readPiece(pieces[i], path, surface);
    });
    return std::all_of(pieces.begin(), pieces.end(), [](const plyPiece& piece) {
        return piece.firstLine == piece.lastLine || (piece.reader && !piece.reader->overflowed() &&
                                                     piece.reader->triangleEnd() == piece.lastTriangle);
    });
}

// Reads the ASCII body on all cores: the lines of each piece are counted, and every piece
// then reads its instances straight into their places. Faces are first taken for triangles;
// when they are not, the triangles of each piece's faces are counted and the pieces read
// again. The outcome is the one reader of the whole body would give; OneThread when the file
// does not keep to one instance per line, and the body is then to be read on one thread.
plyPiecesOutcome readPlyPieces(const std::string& path, const plyHeader& header, std::uint64_t bodyStart,
                               std::uint64_t fileSize, niPolySurface& surface, plyBodyReader& body,
                               niLoadWarnings* warnings, std::string& error)
{
    const std::vector<niTextPiece> spans = cutAtLineStarts(path, bodyStart, fileSize);
    if (spans.size() < 2)
        return plyPiecesOutcome::OneThread;
    const std::size_t n = spans.size();
    std::vector<plyPiece> pieces(n);
    std::vector<std::uint64_t> lines(n + 1, 0);
    forEachPiece(n, [&](std::size_t i) {
        pieces[i].span = spans[i];
        if (!pieces[i].file.open(path))
            return;
        lines[i + 1] = countLines(pieces[i].file, spans[i]);
    });
    std::uint64_t vertexCount = 0;
    std::uint64_t faceStart = 0;
    std::uint64_t faceEnd = 0;
    std::uint64_t instances = 0;
    for (const auto& element : header.elements) {
        if (element->name() == "vertex")
            vertexCount = std::uint64_t(element->count());
        else
            faceEnd = (faceStart = instances) + std::uint64_t(element->count());
        instances += std::uint64_t(element->count());
    }
    for (std::size_t i = 0; i < n; ++i) {
        lines[i + 1] += lines[i];
        pieces[i].firstLine = std::min(lines[i], instances);
        pieces[i].lastLine = std::min(lines[i + 1], instances);
    }
    // Fewer lines than instances: some instance shares a line, or the file ends early.
    if (lines[n] < instances)
        return plyPiecesOutcome::OneThread;
    resizeHugePages(surface.vertices(), std::size_t(vertexCount));
    for (const auto& element : header.elements)
        if (element->name() == "vertex" && (firstScalar(*element, {"u", "s", "texture_u"}) ||
                                            firstScalar(*element, {"v", "t", "texture_v"})))
            resizeHugePages(surface.wholeTexture().coordinates, std::size_t(vertexCount));
    std::vector<std::size_t> triangles(n + 1, faceEnd - faceStart);
    for (std::size_t i = 0; i < n; ++i)
        triangles[i] = std::clamp(pieces[i].firstLine, faceStart, faceEnd) - faceStart;
    reserveHugePages(surface.triangles(), triangles[n]);
    if (!readPieces(pieces, triangles, path, surface)) {
        std::fill(triangles.begin(), triangles.end(), 0);
        forEachPiece(n, [&](std::size_t i) {
            if (pieces[i].lastLine > faceStart && pieces[i].firstLine < faceEnd)
                triangles[i + 1] = countFaceTriangles(pieces[i], faceStart, faceEnd);
        });
        for (std::size_t i = 0; i < n; ++i)
            triangles[i + 1] += triangles[i];
        reserveHugePages(surface.triangles(), triangles[n]);
        readPieces(pieces, triangles, path, surface);
    }
    // The pieces up to the first that failed, each checked to have ended where the next begins.
    std::size_t read = 0;
    plyPiecesOutcome outcome = plyPiecesOutcome::Read;
    for (; read < n && pieces[read].firstLine < pieces[read].lastLine; ++read) {
        const plyPiece& piece = pieces[read];
        if (!piece.reader)
            return plyPiecesOutcome::OneThread;
        if (!piece.ok) {
            error = piece.reader->error();
            outcome = plyPiecesOutcome::Failed;
            ++read;
            break;
        }
        // The piece with the last instance may end anywhere: what follows it is never read.
        const bool last = piece.lastLine == instances;
        if ((!piece.aligned && !last) || piece.reader->overflowed() ||
            piece.reader->triangleEnd() != triangles[read + 1])
            return plyPiecesOutcome::OneThread;
    }
    for (std::size_t i = 0; i < read; ++i) {
        for (const niLoadWarning& warning : pieces[i].warnings.list())
            warn(warnings, warning.kind, warning.subject, warning.detail);
        body.join(*pieces[i].reader);
    }
    return outcome;
}

bool loadPLYBody(niPolySurface& surface, const std::string& path, std::string* reason,
                 niLoadWarnings* warnings, niPlyFacePicks* picks)
{
    niBufferedFile file;
    if (!file.open(path))
        return failWith(reason, "cannot open the file");
    plyInput in(file);
    plyHeader header;
    std::string error;
    if (!readPlyHeader(in, header, error))
        return failWith(reason, error);
    if (header.minimumBodySize() > in.remaining())
        return failWith(reason, "the element counts need more data than the file holds");

    surface.releaseData(niSurface::ALL_BITS);
    plyBodyReader body(surface, in, header.format, warnings);
    std::vector<std::size_t> kept;
    const plyElement* faces = picks ? pickableFaces(header) : nullptr;
    if (faces) {
        kept = picks->choose(std::size_t(faces->count()));
        body.keepOnly(kept);
    }
    bool ok = true;
    try {
        const plyPiecesOutcome pieces =
            readableInPieces(header)
                ? readPlyPieces(path, header, file.offset(), file.size(), surface, body, warnings, error)
                : plyPiecesOutcome::OneThread;
        if (pieces == plyPiecesOutcome::OneThread) {
            surface.releaseData(niSurface::ALL_BITS);
            for (const auto& element : header.elements)
                if (!(ok = body.read(*element)))
                    break;
        }
        ok = ok && pieces != plyPiecesOutcome::Failed && body.finish();
        if (pieces != plyPiecesOutcome::Failed)
            error = body.error();
    } catch (const std::exception& exception) {
        ok = false;
        error = exception.what();
    }
    if (!ok) {
        surface.releaseData(niSurface::ALL_BITS);
        return failWith(reason, error);
    }
    loadPlyTextureImages(surface, path, plyImageNames(header.textureFiles, surface, body.materialTextures()),
                         warnings);
    if (picks) {
        picks->picked = faces != nullptr;
        picks->facesAreTriangles = body.facesAreTriangles();
    }
    return true;
}

} // namespace

bool loadPLY(niPolySurface& surface, const std::string& path, std::string* reason, niLoadWarnings* warnings)
{
    return loadPLYBody(surface, path, reason, warnings, nullptr);
}

bool loadPLY(niPolySurface& surface, const std::string& path, niPlyFacePicks& picks, std::string* reason)
{
    picks.picked = false;
    picks.facesAreTriangles = false;
    return loadPLYBody(surface, path, reason, nullptr, &picks);
}

} // namespace niTypes
