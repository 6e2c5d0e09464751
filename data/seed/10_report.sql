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
