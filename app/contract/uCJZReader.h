#pragma once
// The cost-data package reader: turns an unpacked package folder (its "Project" document and one
// document per single and unit project) into rows appended to the datasets of a contract bill.
// It shows no window of its own; the caller gives it the datasets, the owner and, when it wants
// one, a progress display through the two hooks. The state of one read (touch number, counters,
// key lists, program names, unit-project number, modification counters) lives here and starts
// again at every read.
#include "app/contract/uCJZBillData.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <pugixml.hpp>

class THTTbDataModCount;
class TCJZReadScope;
namespace cjzread {
class TFieldCache;
}

// Texts of the failed reads, shown by OpenFileCJZ.
extern const QString CJZWrongFileText;   // "文件格式错误。请选择正确的CJZ文件！"
extern const QString CJZWrongTypeText;   // "文件格式错误，不是正确的招标文件或投标文件！"
extern const QString CJZReadErrorText;   // "应用程序遇到一个问题，我们抱歉给你带来的不便。\r错误原因："
extern const QString CJZReadErrorLog;    // "uContractCJZ窗体OpenFileCJZ错误"

class TCJZReader {
 public:
  // The bill tables with a key list: the key of the row with AutoID n is entry n.
  enum TKeyList { klFBFX, klZJCS, klDJCS, klJRG, klCount };
  // The other-item counters.
  enum TOtherNo { onZLJE, onZGJ, onGCZGJ, onJRG, onZCBFWF, onClaims, onVisas, onQT, onCount };

  explicit TCJZReader(TCJZBillData& data);
  ~TCJZReader();
  TCJZReader(const TCJZReader&) = delete;
  TCJZReader& operator=(const TCJZReader&) = delete;

  // Set by the caller before a read.
  TCJZOwner Owner;
  // Progress display: the maximum and text at the start of the read, a step per element.
  std::function<void(int maximum, const QString& text)> OnProgressStart;
  std::function<void()> OnProgressStep;

  // Reads the package folder into the datasets, which are first reopened as empty shells. True
  // when the bill was read. A refused or failed read shows its message (failures 1 to 4) and
  // leaves FOpenResult 2; when the datasets cannot be reopened the read ends with that
  // operation's own message and FOpenResult as it was. The folder is deleted in every case.
  bool OpenFileCJZ(const QString& folder);

  int FOpenResult = 0;
  // The bill total of the project information after a read.
  double FBillTotal = 0;
  // The modification counters of the last read (none for an owner kind other than 1 or 2); they
  // stay for the save.
  THTTbDataModCount* ModCount() const { return modCount_.get(); }

  // Read state, for the ones who continue a read and for tests.
  int TouchID() const { return touchID_; }
  const QStringList& ItemGUIDs(TKeyList list) const { return itemGUIDs_[list]; }
  int OtherItemNo(TOtherNo no) const { return otherNos_[no]; }
  int UnitProjectNumber() const { return unitNumber_; }
  const QHash<int, QString>& CalcProgramNames() const { return calcProgramNames_; }

 private:
  friend class TCJZReadScope;
  struct TUnitContext;
  struct TSection;

  void ResetState();
  void Step();
  void Post(db::DataSet& d, bool touch = true);
  void NewRow(db::DataSet& d, const QString& guida, const QString& guide);

  // The "Project" document.
  void ReadProjectNodes(const pugi::xml_node& root, const QString& projectKey);
  void ReadProjectInfoNode(const pugi::xml_node& node, int& infoNo, const QString& parentKey,
                           const QString& projectKey, int depth);
  void ReadProjectCostSummary(const pugi::xml_node& node, const QString& projectKey);
  void ReadReviewedMaterials(const pugi::xml_node& node, int firstNo, const QString& projectKey, int depth);
  void ReadCalcPrograms(const pugi::xml_node& node, const QString& programKey, const QString& projectKey, int depth);
  void ReadProjectStructure(const pugi::xml_node& element, const QString& dataID, int depth);

  // Single-project documents.
  void ReadSingleProjectFile(const QString& fileName, const QString& nodeKey);
  void ReadProjectFeatures(db::DataSet& d, const pugi::xml_node& node, int firstNo, const QString& nodeKey, int depth);
  void ReadSingleProjectCostItems(const pugi::xml_node& node, const QString& nodeKey, int depth);

  // Unit-project documents.
  void ReadUnitProjectFile(const QString& fileName, const QString& numberKey, const QString& nodeKey);
  void ReadUnitInfo(const pugi::xml_node& node, int firstNo, const TUnitContext& unit, int depth);
  void ReadUnitCostSummary(const pugi::xml_node& node, const TUnitContext& unit, int depth);
  void ReadFeesAndTaxes(const pugi::xml_node& node, const TUnitContext& unit, int depth);
  void ReadReviewedMaterialUse(const pugi::xml_node& node, int itemNo, int materialNo, const TUnitContext& unit,
                               int depth);
  void ReadResourceSummary(const pugi::xml_node& node, int firstNo, const TUnitContext& unit, int depth);
  void ReadOwnerSuppliedMaterials(const pugi::xml_node& node, int firstNo, const TUnitContext& unit, int depth);
  void ReadCostInfoPriceDiff(const pugi::xml_node& node, int firstNo, const TUnitContext& unit, int depth);
  void ReadPriceIndexDiff(const pugi::xml_node& node, int firstNo, const TUnitContext& unit, int depth);

  // The priced sections: bill items, total-price and unit-price measures.
  void ReadBillItems(const pugi::xml_node& section, const TUnitContext& unit);
  void ReadTotalPriceMeasures(const pugi::xml_node& section, const TUnitContext& unit);
  void ReadUnitPriceMeasures(const pugi::xml_node& section, const TUnitContext& unit);
  void ReadSection(TSection& s, const pugi::xml_node& element, const QString& parentDataID, int depth);
  void AppendSectionRow(TSection& s, const pugi::xml_node& parent, const pugi::xml_node& child);
  void ReadCostBreakdown(db::DataSet& d, const pugi::xml_node& node, bool withAmount);
  void ReadResourceLine(TSection& s, const pugi::xml_node& content, const QString& code, int pid,
                        const QString& parentDataID, int position);

  // Other items.
  void ReadOtherItems(const pugi::xml_node& node, const TUnitContext& unit);
  void ReadProvisionalSums(const pugi::xml_node& node, const TUnitContext& unit, int depth);
  void ReadProvisionalPrices(const pugi::xml_node& node, const TUnitContext& unit, int depth);
  void ReadSpecialistWorks(const pugi::xml_node& node, const TUnitContext& unit, int depth);
  void ReadServiceFees(const pugi::xml_node& node, const TUnitContext& unit, int depth);
  void ReadClaimsOrVisas(const pugi::xml_node& node, int proID, const TUnitContext& unit, int depth);
  void ReadDayWork(const pugi::xml_node& node, int parentAutoID, const QString& parentDataID, const TUnitContext& unit,
                   QHash<QString, int>& positions, int depth);
  void ReadOtherFees(const pugi::xml_node& node, const QString& parentDataID, int& position, const TUnitContext& unit,
                     int depth);
  void LinkOtherFeeRows(const QString& unitKey);

  TCJZBillData& data_;
  QString folder_;
  int touchID_ = 1;
  int treeCounter_ = 1;
  std::array<int, 3> billCounters_{1, 1, 1};
  int curItemID_ = 1;
  std::array<int, 2> measureItemNos_{1, 1};
  std::array<int, onCount> otherNos_{};
  std::array<QStringList, klCount> itemGUIDs_;
  QHash<int, QString> calcProgramNames_;
  QString curNodeGUID_;
  int unitNumber_ = 0;
  int lastReviewedItem_ = 0;
  // Resource-summary rows of the read by code, name, unit, model and unit project.
  QHash<QString, db::Bookmark> resourceRows_;
  std::unique_ptr<THTTbDataModCount> modCount_;
  // Columns of the datasets found once per read.
  std::unique_ptr<cjzread::TFieldCache> fieldCache_;
};
