// Structure dictionaries: a dictionary variable that describes a native
// structure (辞書初期化), laid out in a block of memory for a library call and
// read back from it afterwards.
#pragma once
#include <QString>

#include <memory>
#include <vector>

#include "engine/core.h"

namespace kiv {

// A block of memory below 4 GiB, so that a 4-byte "@" field holds its real
// address; it owns the blocks of its nested "@" fields.
class StructBlock {
 public:
  explicit StructBlock(size_t size);
  ~StructBlock();
  StructBlock(const StructBlock&) = delete;
  StructBlock& operator=(const StructBlock&) = delete;
  unsigned char* Data() const { return data_; }
  size_t Size() const { return size_; }
  bool Valid() const { return data_ != nullptr; }
  // nested blocks, by field number (null where the field is no structure)
  std::vector<std::unique_ptr<StructBlock>> Nested;

 private:
  unsigned char* data_ = nullptr;
  size_t size_ = 0;
  size_t mapped_ = 0;
};

// The value of "__Total" as a whole number; 0 when absent.
int DictStructSize(const QString& dictionary);
// The dictionary laid out in a new block; null (after message 90) when the
// dictionary is no structure or the block cannot be had.
std::unique_ptr<StructBlock> DictToStruct(const QString& dictionary);
// Every field read back from the block into the dictionary; the block is released.
void StructToDict(QString& dictionary, std::unique_ptr<StructBlock> block);

void CmdDictInit(StatementRecord& rec);

}  // namespace kiv
