-- Report system fields: the names the report centre fills while it prepares a report, and the
-- parties and signatories copied from the project notes of progress payment and settlement
-- (Field = column of ProgreGCSM / FinishWork_GCSM).

INSERT INTO RptSysField (Name, Value, Field) VALUES
  ('工程项目', '', NULL),
  ('单项工程', '', NULL),
  ('单位工程', '', NULL),
  ('单项工程全路径', '', NULL),
  ('单位工程全路径', '', NULL),
  ('材料分类', '', NULL),
  ('材料分类全路径', '', NULL),
  ('结算工程名称', '', NULL),
  ('合同编号', '', NULL),
  ('合同名称', '', NULL),
  ('分期名称', '', NULL),
  ('分期全路径', '', NULL),
  ('工程量管理分类', '', NULL),
  ('工程量管理明细分类', '', NULL),
  ('工程量管理明细分类全路径', '', NULL),
  ('建设单位', '', 'JSUnit'),
  ('建设审核人', '', 'JSSHR'),
  ('施工单位', '', 'SGUnit'),
  ('经办人', '', 'SGJBR'),
  ('咨询单位', '', 'ZXUnit'),
  ('咨询审核人', '', 'ZXSHR'),
  ('监理单位', '', 'JLUnit'),
  ('监理审核人', '', 'JLSHR');

-- The data sources of the installed ledger templates (printdatasource.ini) and their table.
INSERT INTO RptIniInfo (IniValue, TableName) VALUES
  ('[综合_合同台账]', 'ContractHT'),
  ('[综合_金额台账]', 'ContractHT'),
  ('[综合_函件台账]', 'ContractHT');

-- Their column captions mapped to ContractHT's columns.
INSERT INTO RptFieldIni (TableName, ChineseField, KeyField) VALUES
  ('ContractHT', '序号', 'OrderA'),
  ('ContractHT', '合同编号', 'Code'),
  ('ContractHT', '合同名称', 'Name'),
  ('ContractHT', '编号', 'Code'),
  ('ContractHT', '名称', 'Name'),
  ('ContractHT', '台账类型', 'TaiTypeLabel'),
  ('ContractHT', '类别', 'ProLabel'),
  ('ContractHT', '合同金额', 'HTMoney'),
  ('ContractHT', '合同内金额', 'HTNMoney'),
  ('ContractHT', '合同外金额', 'HTWMoney'),
  ('ContractHT', '台账金额', 'TaiMoney'),
  ('ContractHT', '审核状态', 'SPStateLabel'),
  ('ContractHT', '报送状态', 'BSStateLabel'),
  ('ContractHT', '清单', 'IsHTQD'),
  ('ContractHT', '备注', 'Remark');
