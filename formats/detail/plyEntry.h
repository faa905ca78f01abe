#pragma once

#include "formats/detail/plyInput.h"
#include "formats/detail/plyOutput.h"
#include "formats/detail/plyValue.h"

#include <memory>
#include <string>
#include <vector>

namespace niTypes {

// PLY file encodings.
enum plyFormat
{
    PLY_ASCII = 1,
    PLY_BINARY_LITTLE_ENDIAN = 2,
    PLY_BINARY_BIG_ENDIAN = 3
};

// An entry of a PLY header: an element or one of its properties, with the file's encoding.
class plyEntry
{
  public:
    plyEntry(std::string name, int format) : name_(std::move(name)), format_(format) {}

    // Reads the header lines that belong to the entry (an element's property lines).
    virtual bool readHeader(plyInput& in);
    virtual void writeHeader(plyOutput& out) const = 0;
    // Reads or writes the entry's value: a property's value, or a whole element instance.
    virtual bool readValue(plyInput& in) = 0;
    virtual void writeValue(plyOutput& out) const = 0;
    virtual ~plyEntry() = default;

    const std::string& name() const { return name_; }
    int format() const { return format_; }

  protected:
    // Reads one value of the type in the entry's encoding.
    bool readOne(plyInput& in, plyType type, plyValue& value) const;

  private:
    std::string name_;
    int format_;
};

// A scalar property and its current value.
class plyScalar : public plyEntry
{
  public:
    plyScalar(std::string name, int format, plyType type);

    void writeHeader(plyOutput& out) const override;
    bool readValue(plyInput& in) override;
    void writeValue(plyOutput& out) const override;

    plyType type() const { return value.type; }

    plyValue value;
};

// A list property and the items read for the current element instance.
class plyList : public plyEntry
{
  public:
    plyList(std::string name, int format, plyType countType, plyType itemType);

    void writeHeader(plyOutput& out) const override;
    bool readValue(plyInput& in) override;
    void writeValue(plyOutput& out) const override;

    plyType countType() const { return countType_; }
    plyType itemType() const { return itemType_; }

    std::vector<plyValue> items;

  private:
    plyType countType_;
    plyType itemType_;
};

// An element: its instance count and its properties in header order. Reading or writing one
// value reads or writes one whole instance.
class plyElement : public plyEntry
{
  public:
    plyElement(std::string name, int format, int count) : plyEntry(std::move(name), format), count_(count) {}

    // Reads the property lines that follow the element line. The first other line is left in
    // line() for the header reader.
    bool readHeader(plyInput& in) override;
    void writeHeader(plyOutput& out) const override;
    bool readValue(plyInput& in) override;
    void writeValue(plyOutput& out) const override;

    int count() const { return count_; }
    const std::vector<std::shared_ptr<plyEntry>>& properties() const { return properties_; }
    void addProperty(std::shared_ptr<plyEntry> property) { properties_.push_back(std::move(property)); }
    const std::string& line() const { return line_; }

    // The property of that name and kind; null when there is none.
    plyScalar* scalar(const std::string& name) const;
    plyList* list(const std::string& name) const;

  private:
    template <typename Property> Property* find(const std::string& name) const;

    int count_;
    std::vector<std::shared_ptr<plyEntry>> properties_;
    std::string line_;
};

// The blank-separated words of a header line (a trailing CR is white space too).
std::vector<std::string> plyWords(const std::string& line);

} // namespace niTypes
