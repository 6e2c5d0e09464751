-- Settings rows of a new project: decimals, date formats, dictionaries, numbering patterns,
-- the unified fee template of price adjustments, base settings, the formula library, the
-- built-in project information items and the schema level of the upgrade scripts.

-- Decimals of quantities, unit prices, amounts and ratios.
INSERT INTO SetRadix (GCLRadix, PriceRadix, TotalRadix, RatioRadix) VALUES
  (3, 2, 2, 2);

-- Date formats (Type 5); GUIDA selects the format, "yyyy-MM-dd" is the one in use.
INSERT INTO SetZiD (AutoID, Type, Code, Name, IsCheck, ShowView, GUIDA) VALUES
  (1, 5, '18', 'yyyy.MM.DD', 0, '2018.06.30', '18'),
  (2, 5, '19', 'yyyy-MM-dd', 1, '2018-06-30', '19'),
  (3, 5, '20', 'yyyy/MM/dd', 0, '2018/06/30', '20'),
  (4, 5, '22', 'yyyy年MM月DD日', 0, '2018年06月30日', '22');

-- Dictionaries: 1 professions (the contract card's list), 2 contract kinds (pricing forms),
-- 3 change kinds, 4 deviation kinds.
INSERT INTO SetZiD (AutoID, Type, Code, Name, IsCheck, ShowView, GUIDA) VALUES
  (5, 1, '01', '总承包', 0, '总承包', '{5DFB1279-81D0-5C88-A423-4469AE87C333}-C'),
  (6, 1, '02', '安装工程', 0, '安装工程', '{88524D22-8B53-5206-856A-D385E4D1DE83}-C'),
  (7, 1, '03', '地铁工程', 0, '地铁工程', '{E8004578-DDEA-5E92-9456-1FD111487668}-C'),
  (8, 1, '04', '建筑工程', 0, '建筑工程', '{26853B48-CC35-5A6A-A819-350ED7A04395}-C'),
  (9, 1, '05', '市政工程', 0, '市政工程', '{4616D5A3-9AF7-5030-81B9-80E4AE44AAC0}-C'),
  (10, 1, '06', '园林建筑', 0, '园林建筑', '{255E9AF0-E3E5-569C-AE5D-17C4F8B9EFC7}-C'),
  (11, 1, '07', '园林绿化', 0, '园林绿化', '{FB62EA88-368B-5461-B130-4286FA8CB15B}-C'),
  (12, 1, '08', '装饰工程', 0, '装饰工程', '{891B761F-F8E6-538D-9C4C-3EF8685D7FA6}-C'),
  (13, 2, '01', '固定总价', 0, '固定总价', '{C4CFDD17-519D-5E1E-BB61-F780CB8CBDC2}-C'),
  (14, 2, '02', '固定单价', 0, '固定单价', '{608B08CE-40D1-56B1-90DD-CCA842FC3EDB}-C'),
  (15, 2, '03', '可调合同价', 0, '可调合同价', '{E852B94F-F9BB-5CF0-8A92-1C5485BBAF67}-C'),
  (16, 2, '04', '成本加酬金', 0, '成本加酬金', '{69C48557-5860-5F45-AE73-6B51D1686836}-C'),
  (17, 3, '01', '设计变更', 0, '设计变更', '{5A88763C-40C9-51EF-95A1-46D9717599BB}-C'),
  (18, 3, '02', '工程洽商', 0, '工程洽商', '{3AC37630-5D5D-5DA0-BD25-2CA51AF9D18F}-C'),
  (19, 3, '03', '现场签证', 0, '现场签证', '{52FB22FB-4109-5666-A96A-329AAD18D5E6}-C'),
  (20, 3, '04', '工程索赔', 0, '工程索赔', '{746ADAFE-8392-5A65-A3B1-8E8C5DBDC0F1}-C'),
  (21, 3, '05', '其他变更', 0, '其他变更', '{A97116F4-185C-5875-B02E-3CEC92B67EEC}-C'),
  (22, 4, '01', '工程量偏差', 0, '工程量偏差', '{4E5F6BCA-D587-5504-88F9-B08DEA7ECF70}-C'),
  (23, 4, '02', '单价偏差', 0, '单价偏差', '{F792CA2E-4015-5B67-A165-B64F4C86E136}-C'),
  (24, 4, '03', '合价偏差', 0, '合价偏差', '{96700148-5235-582C-915A-54458574F1FA}-C');

-- Numbering patterns: prefix, four-digit year, four-digit running number.
INSERT INTO SetFormat (AutoID, Type, ExamplesCode, Code, LiuCode, NoB, NoE, View, FormatValue, NowNo, LiuPostion, YearPostion, MonthPostion, DayPostion, GUIDA) VALUES
  (1, 1, '合同编号', 'HT-', '%流水号%', '1', '9999', 'HT-YYYY-0001', 'HT-%年%-%流水号%', 0, 4, 4, 2, 2, '{F32B2FF2-FEE3-578B-BB6F-8C91D0926339}-C'),
  (2, 4, '签证变更编号', 'QZ-', '%流水号%', '1', '9999', 'QZ-YYYY-0001', 'QZ-%年%-%流水号%', 0, 4, 4, 2, 2, '{9A8723B7-107E-521C-9DC9-16F32E89C205}-C'),
  (3, 8, '往来函件编号', 'HJ-', '%流水号%', '1', '9999', 'HJ-YYYY-0001', 'HJ-%年%-%流水号%', 0, 4, 4, 2, 2, '{93119232-DB2B-5CFF-B5DF-F313E62E2E51}-C');

-- Unified fee template of labour and material price adjustments: the adjustment amount,
-- statutory fees on it (rate set by the user), VAT at 9 % and the total row.
INSERT INTO SetMoney (AutoID, GUIDA, No, Code, Name, JiShu, Tax, MoneyType) VALUES
  (1, '{A0DF9EA9-612E-54E8-8A2E-8DF770B74F65}-C', '1', 'A', '调差合价', 'TCHJ', 0.0, '调差合价'),
  (2, '{096C60C8-54EC-5177-A633-AA2DB7A39CC6}-C', '2', 'B', '规费', 'A*费率', 0.0, '规费'),
  (3, '{A2F4B8BF-2536-52CF-B032-C2ED8CC9ABE4}-C', '3', 'C', '税金', '(A+B)*费率', 9.0, '税金'),
  (4, '{5222290E-492C-5E86-B717-039F346D38A2}-C', '4', 'D', '合计', 'A+B+C', 0.0, '合计');

-- Base settings: default profession of new contracts; preparer and task mode are left to the user.
INSERT INTO SetBase (AutoID, Name, ConID, Value, MakeName, DefZhuanYe, ModeRW) VALUES
  (1, '基本设置', 0, '', '', '总承包', '');

-- Formula library: price-difference formulas (Type 1) and the owner-supplied material penalty (Type 2).
INSERT INTO SetGS (AutoID, Name, Memo, Type) VALUES
  (1, '造价信息差额调整法', '价差调整额=Σ[调差数量×(结算期信息价-基准单价)]，超出风险幅度部分计算', 1),
  (2, '价格指数调整法', 'ΔP=P0×[A+(B1×Ft1/F01+B2×Ft2/F02+…+Bn×Ftn/F0n)-1]', 1),
  (3, '甲供材料超领扣罚', '扣罚金额=超领数量×甲供材料单价×(1+扣罚比例)', 2);

-- Built-in project information items (GUIDA 1..n). "工程名称" keeps Name and GUIDB empty so that
-- every new project takes its file name as title and gets a GUID of its own.
INSERT INTO ProInfo (AutoID, GUIDA, Name, Code, PrintName, DataName) VALUES
  (1, '1', NULL, '工程名称', NULL, ''),
  (2, '2', '工程编号', '工程编号', '工程编号', ''),
  (3, '3', '工程地点', '工程地点', '工程地点', ''),
  (4, '4', '建设单位', '建设单位', '建设单位', ''),
  (5, '5', '设计单位', '设计单位', '设计单位', ''),
  (6, '6', '监理单位', '监理单位', '监理单位', ''),
  (7, '7', '施工单位', '施工单位', '施工单位', ''),
  (8, '8', '造价咨询单位', '造价咨询单位', '造价咨询单位', ''),
  (9, '9', '结构类型', '结构类型', '结构类型', ''),
  (10, '10', '建筑面积', '建筑面积', '建筑面积', ''),
  (11, '11', '合同工期', '合同工期', '合同工期', ''),
  (12, '12', '开工日期', '开工日期', '开工日期', ''),
  (13, '13', '竣工日期', '竣工日期', '竣工日期', ''),
  (14, '14', '编制人', '编制人', '编制人', ''),
  (15, '15', '审核人', '审核人', '审核人', ''),
  (16, '16', '编制日期', '编制日期', '编制日期', '');

-- Schema level of the three upgrade scripts: this template already holds every change up to
-- this stamp, so new projects run only later blocks.
INSERT INTO UpgradeList (DBVer, DBUpDate, OrderA) VALUES
  ('2026-12-19', '2026-12-19 00:00:00.000', 1),
  ('2026-12-17', '2026-12-17 00:00:00.000', 2),
  ('2026-12-17', '2026-12-17 00:00:00.000', 3);
